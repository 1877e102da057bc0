/*
 * Builds PE32 file images from a HostilePlayer description: a DOS header pointing to the PE header
 * at 0x40, a file header, a 224-byte optional header at 0x58 and the section table right after it.
 * Each section's data is then written at its raw offset. plainHostilePlayer gives a three-section
 * player, which the tests edit in one place before calling writeHostilePlayer.
 * hostileResourceSection builds its tree through the tool's own buildResourceSection.
 */
#pragma once
// Small PE32 players written by the tests themselves: a plain one (.text, .tzlink, .rsrc with
// one version resource) that each hostile case bends in one place.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "pack/lib/pe_image.h"
#include "pack/lib/resource_tree.h"

struct HostileSection {
    std::string name;
    uint32_t virtualAddress = 0;
    uint32_t virtualSize = 0;
    uint32_t rawOffset = 0;
    uint32_t rawSize = 0;
    uint32_t characteristics = 0x40000040;  // initialised data, readable
    std::vector<uint8_t> data;              // written at rawOffset (at most rawSize bytes)
};

inline HostileSection hostileSection(const char* name, uint32_t virtualAddress, uint32_t virtualSize, uint32_t rawOffset,
                                     uint32_t rawSize, uint32_t characteristics = 0x40000040) {
    return {name, virtualAddress, virtualSize, rawOffset, rawSize, characteristics, {}};
}

struct HostilePlayer {
    uint32_t sizeOfHeaders = 0x400;
    uint32_t resourceRva = 0;
    uint32_t resourceSize = 0;
    uint32_t relocationRva = 0;  // the base relocation directory
    uint32_t relocationSize = 0;
    std::vector<HostileSection> sections;
};

constexpr uint32_t kHostileOptionalOffset = 0x58;
// 0x58 is 0x40 plus the 4-byte signature and the 20-byte file header; 224 bytes is a PE32 optional
// header with 16 data directories.
constexpr uint32_t kHostileSectionTable = kHostileOptionalOffset + 224;

inline std::vector<uint8_t> writeHostilePlayer(const HostilePlayer& p) {
    // The file covers the headers and section table, and grows for each section that has data. A
    // section without data adds nothing, so its raw offset may point anywhere.
    size_t size = std::max<size_t>(p.sizeOfHeaders, kHostileSectionTable + p.sections.size() * 40);
    uint64_t imageEnd = 0;
    for (const HostileSection& s : p.sections) {
        if (!s.data.empty()) size = std::max<size_t>(size, size_t{s.rawOffset} + s.rawSize);
        imageEnd = std::max(imageEnd, sectionVirtualEnd({s.name, s.virtualSize, s.virtualAddress, s.rawSize, 0, 0}));
    }
    std::vector<uint8_t> f(size, 0);
    f[0] = 'M';
    f[1] = 'Z';
    writeLe32(f, 0x3C, 0x40);
    // The signature bytes P, E, 0, 0 read as a little-endian 32-bit value.
    writeLe32(f, 0x40, 0x00004550);
    // Below come the i386 machine, an executable image for a 32-bit machine, the PE32 magic, an
    // entry point of 0x1000 at .text, an image base of 0x400000 and subsystem 2, the Windows GUI.
    writeLe16(f, 0x44, 0x14C);
    writeLe16(f, 0x46, static_cast<uint16_t>(p.sections.size()));
    writeLe16(f, 0x54, 224);
    writeLe16(f, 0x56, 0x0102);
    const size_t opt = kHostileOptionalOffset;
    writeLe16(f, opt, 0x10B);
    writeLe32(f, opt + 16, 0x1000);
    writeLe32(f, opt + 28, 0x400000);
    writeLe32(f, opt + kOptSectionAlignment, 0x1000);
    writeLe32(f, opt + kOptFileAlignment, 0x200);
    writeLe16(f, opt + 48, 4);
    writeLe32(f, opt + kOptSizeOfImage, alignUp(static_cast<uint32_t>(imageEnd), 0x1000));
    writeLe32(f, opt + kOptSizeOfHeaders, p.sizeOfHeaders);
    writeLe16(f, opt + 68, 2);
    writeLe32(f, opt + kOptDirectoryCount, 16);
    writeLe32(f, opt + kOptDirectories + 8 * kDirResource, p.resourceRva);
    writeLe32(f, opt + kOptDirectories + 8 * kDirResource + 4, p.resourceSize);
    // Data directory 5 is the base relocation table.
    writeLe32(f, opt + kOptDirectories + 8 * 5, p.relocationRva);
    writeLe32(f, opt + kOptDirectories + 8 * 5 + 4, p.relocationSize);
    for (size_t i = 0; i < p.sections.size(); ++i) {
        const HostileSection& s = p.sections[i];
        size_t h = kHostileSectionTable + i * 40;
        // Names longer than 8 bytes are cut, and an 8-byte name has no terminating zero.
        std::memcpy(f.data() + h, s.name.data(), std::min<size_t>(s.name.size(), 8));
        writeLe32(f, h + 8, s.virtualSize);
        writeLe32(f, h + 12, s.virtualAddress);
        writeLe32(f, h + 16, s.rawSize);
        writeLe32(f, h + 20, s.rawOffset);
        writeLe32(f, h + 36, s.characteristics);
        // At most rawSize bytes are copied, so data longer than the section's raw size is cut.
        std::copy_n(s.data.begin(), std::min<size_t>(s.data.size(), s.rawSize), f.begin() + s.rawOffset);
    }
    return f;
}

// A resource section at rva holding the entries, as the plain player's last section.
inline HostileSection hostileResourceSection(uint32_t rva, uint32_t rawOffset, std::vector<ResourceEntry> entries) {
    HostileSection s = hostileSection(".rsrc", rva, 0, rawOffset, 0);
    std::string problem;
    // The problem text is not checked; the section holds whatever buildResourceSection left in
    // s.data.
    buildResourceSection(std::move(entries), rva, s.data, problem);
    s.virtualSize = static_cast<uint32_t>(s.data.size());
    s.rawSize = alignUp(s.virtualSize, 0x200);
    return s;
}

inline HostilePlayer plainHostilePlayer() {
    HostilePlayer p;
    // 0xC3 is the x86 return instruction.
    HostileSection text{".text", 0x1000, 0x10, 0x400, 0x200, 0x60000020, std::vector<uint8_t>(16, 0xC3)};
    HostileSection link{".tzlink", 0x2000, 70, 0x600, 0x200, 0xC0000040, std::vector<uint8_t>(70, 1)};
    ResourceEntry version{ResourceName::number(kRtVersion), ResourceName::number(1), 0x409, 0, {'v', 'e', 'r'}};
    // The raw offsets 0x400, 0x600 and 0x800 follow each other from the end of the headers, 0x200
    // bytes each.
    p.sections = {text, link, hostileResourceSection(0x3000, 0x800, {version})};
    p.resourceRva = 0x3000;
    p.resourceSize = p.sections.back().virtualSize;
    return p;
}
