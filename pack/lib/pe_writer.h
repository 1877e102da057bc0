#pragma once
// Writes a copy of the player with a new link block and a rebuilt resource section.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pack/lib/pe_image.h"
#include "pack/lib/quiz_model.h"
#include "pack/lib/resource_tree.h"

extern const char kLinkSectionName[];  // ".tzlink"

// The 70 stored bytes of the link block, or false when the player has no .tzlink section of
// at least that size.
bool readLinkSection(const PeImage& image, std::array<uint8_t, kPackLinkBlockBytes>& link, std::string& problem);

// The new file: the player's sections with the link block replaced and the resources put
// in a resource section that is the image's last section (the old one is reused when it is
// already last, else a section is appended). Headers are updated: resource directory, size
// of image, initialised data size, checksum. Data after the last section (a symbol table or
// a signature, neither of which would stay valid) is dropped.
bool rebuildPlayer(const PeImage& image, std::vector<ResourceEntry> resources,
                   const std::array<uint8_t, kPackLinkBlockBytes>& link, std::vector<uint8_t>& out,
                   std::string& problem);

// The checksum of the optional header, computed over the file with its checksum field
// counted as zero.
uint32_t peChecksum(const std::vector<uint8_t>& file, size_t checksumOffset);
