#pragma once
// The resource section of a PE executable as a flat list of entries, read from a player and
// written back as a new section: type, name and language directories, name strings, data
// entries and data, in the layout the platform's resource lookup searches.
#include <cstdint>
#include <string>
#include <vector>

#include "pack/lib/pe_image.h"

// A resource type or name: an integer id, or a string (stored in upper case, as the
// platform's lookup upper-cases the string it is given).
struct ResourceName {
    uint16_t id = 0;
    std::u16string text;  // empty for an integer id

    static ResourceName number(uint16_t id) { return {id, {}}; }
    static ResourceName string(const std::string& ascii) { return {0, std::u16string(ascii.begin(), ascii.end())}; }
    bool isNumber() const { return text.empty(); }
    std::string describe() const;  // "PATCH" or "104"
};
bool operator<(const ResourceName& a, const ResourceName& b);  // strings first, as stored
bool operator==(const ResourceName& a, const ResourceName& b);

constexpr uint16_t kRtCursor = 1, kRtIcon = 3, kRtDialog = 5, kRtRcdata = 10, kRtGroupCursor = 12,
                   kRtGroupIcon = 14, kRtVersion = 16;

struct ResourceEntry {
    ResourceName type;
    ResourceName name;
    uint16_t language = 0;
    uint32_t codePage = 0;
    std::vector<uint8_t> data;
};

// Reads every resource of the image. An image without a resource directory gives none.
bool readResources(const PeImage& image, std::vector<ResourceEntry>& out, std::string& problem);

// Adds an entry, replacing one of the same type, name and language.
void putResource(std::vector<ResourceEntry>& entries, ResourceEntry entry);

// Appends to out the bytes of a resource section holding the entries, for a section placed at
// sectionRva; each entry's data is released once copied. False, with a message, for a section
// past 1 GB or a directory past 65,535 entries.
bool buildResourceSection(std::vector<ResourceEntry> entries, uint32_t sectionRva, std::vector<uint8_t>& out,
                          std::string& problem);
