#pragma once
// A quiz inside a copy of the player: putting one in, with the result read back before it
// is trusted, and taking one out.
#include <array>
#include <string>
#include <vector>

#include "pack/lib/link_scan.h"
#include "pack/lib/package_blocks.h"
#include "pack/lib/pe_image.h"
#include "pack/lib/resource_tree.h"

// The player's file with the quiz's blocks, link block and media in place of any quiz it
// held. The new file is read back with this tool's own readers and refused unless it shows
// what was written (see verifyPackedPlayer): a hostile player gives a message, never a
// broken quiz.
bool packPlayer(const PeImage& player, std::vector<ResourceEntry> media, const CompressedPackage& package,
                std::vector<uint8_t>& out, std::string& problem);

// What the read-back compares of a resource: all but the data, which is known by its size and
// a 64-bit FNV-1a hash, so that the media need not be held twice.
struct ResourceSummary {
    ResourceName type;
    ResourceName name;
    uint16_t language = 0;
    uint32_t codePage = 0;
    size_t size = 0;
    uint64_t hash = 0;
};
ResourceSummary summaryOf(const ResourceEntry& entry);

// A written file as the loader and the player will see it: headers readable, sections
// apart from one another and inside the size of image, the checksum right, the resources
// exactly `expected` (in the order the tree stores them) and the link block as written. The file is moved into the
// reader and back, never copied.
bool verifyPackedPlayer(std::vector<uint8_t>& file, std::vector<ResourceSummary> expected,
                        const std::array<uint8_t, kPackLinkBlockBytes>& link, std::string& problem);

// The quiz of a packed player, texts in Windows-1252. The link block is the ".tzlink"
// section's, else one found in the initialised data, else the defaults; linkSource (when
// given) says which.
bool readPackedQuiz(const PeImage& image, const std::vector<ResourceEntry>& resources, QuizModel& quiz,
                    std::string& problem, LinkBlockSource* linkSource = nullptr);
