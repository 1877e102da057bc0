#pragma once
// Finding the 70-byte link block of a quiz executable. The players this tool writes keep it
// alone in a ".tzlink" section; an executable from another or older player may hold it
// anywhere in its initialised data, so that is searched for a block that expands to a valid
// link and footer.
#include <array>
#include <cstdint>
#include <string>

#include "pack/lib/pe_image.h"
#include "pack/lib/quiz_model.h"

enum class LinkBlockSource { Section, Scan, Defaults };

// Fills link with the stored block and says where it came from. With Defaults, link holds
// the compressed block of an empty link and footer (what the player shows without one).
LinkBlockSource findLinkBlock(const PeImage& image, std::array<uint8_t, kPackLinkBlockBytes>& link);

// Whether 70 stored bytes expand to a link block the player would read in full: two bytes,
// then a link of at most 24 and a footer of at most 42 printable characters, each ended by '|'.
bool isValidLinkBlock(const uint8_t* stored);

// The warning printed when no block was found.
extern const char kNoLinkBlockWarning[];
