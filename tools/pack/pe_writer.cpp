/*
 * Rebuilds a player's PE file with a new resource section and a new link block.
 * placeResourceSection decides whether the resource section takes the place of the section with
 * the highest virtual address, when the resource directory points at that section, or is added
 * after all sections. rebuildPlayer then copies the file up to the end of the kept sections' raw
 * data, writes the resource data and its section header, and copies the link bytes over the
 * .tzlink section. It then updates the section count, the directories, the symbol fields, the
 * sizes and the checksum. readLinkSection reads the current link block from that same section.
 */
#include "tools/pack/pe_writer.h"

#include <algorithm>
#include <cstring>

const char kLinkSectionName[] = ".tzlink";

namespace {

constexpr uint32_t kScnInitializedData = 0x00000040;
constexpr uint32_t kScnMemRead = 0x40000000;
// These are the offsets in the COFF file header of NumberOfSections, PointerToSymbolTable and
// NumberOfSymbols.
constexpr size_t kCoffSectionCount = 2;
constexpr size_t kCoffSymbolTable = 8;
constexpr size_t kCoffSymbolCount = 12;
// 0x40000000 is 1 GiB, the limit that the refusal message names.
constexpr uint32_t kMaxImageSize = 0x40000000;  // far beyond any quiz, far below 4 GB

bool refuse(std::string& problem, const std::string& why) {
    problem = why;
    return false;
}

void writeSectionHeader(std::vector<uint8_t>& f, size_t at, const PeSection& s) {
    // Clears the whole header slot first, so the relocation and line-number fields stay zero. A
    // name of 8 bytes or more is truncated to 8 with no terminating zero.
    std::fill(f.begin() + at, f.begin() + at + kSectionHeaderSize, 0);
    std::memcpy(f.data() + at, s.name.data(), std::min<size_t>(s.name.size(), 8));
    writeLe32(f, at + 8, s.virtualSize);
    writeLe32(f, at + 12, s.virtualAddress);
    writeLe32(f, at + 16, s.rawSize);
    writeLe32(f, at + 20, s.rawOffset);
    writeLe32(f, at + 36, s.characteristics);
}

// Gives the index of the section with the highest virtual address, which is not necessarily the
// last entry in the table.
size_t lastSectionIndex(const PeImage& image) {
    size_t last = 0;
    for (size_t i = 1; i < image.sections.size(); ++i)
        if (image.sections[i].virtualAddress > image.sections[last].virtualAddress) last = i;
    return last;
}

// Gives the end of raw data over every section except index except, and never less than
// sizeOfHeaders. Passing the section count excludes none.
uint32_t rawEnd(const PeImage& image, size_t except) {
    uint32_t end = image.sizeOfHeaders;
    for (size_t i = 0; i < image.sections.size(); ++i)
        if (i != except) end = std::max(end, image.sections[i].rawOffset + image.sections[i].rawSize);
    return end;
}

// Uses the larger of the virtual and raw sizes, so a section whose file data is longer than its
// virtual size still counts whole.
uint32_t virtualEnd(const PeSection& s) { return s.virtualAddress + std::max(s.virtualSize, s.rawSize); }

// Where the resource section goes: over the old one when it is the last section, else
// after every section (a new header slot must fit before the first section's data).
// replaced: the index of the section given up, or the section count when one is added.
bool placeResourceSection(const PeImage& image, PeSection& rsrc, size_t& replaced, std::string& problem) {
    size_t last = lastSectionIndex(image);
    const PeSection& lastSection = image.sections[last];
    // Reuse needs the resource directory's RVA to equal that section's address, and a zero address
    // never matches.
    bool reuse = lastSection.virtualAddress == image.directoryRva(kDirResource) && lastSection.virtualAddress != 0;
    replaced = reuse ? last : image.sections.size();
    rsrc.name = ".rsrc";
    rsrc.characteristics = kScnInitializedData | kScnMemRead;
    if (reuse) {
        rsrc.virtualAddress = lastSection.virtualAddress;
        // The data goes after the other sections' raw data. For example, an end at 0x5A10 with a
        // file alignment of 0x200 places it at 0x5C00.
        rsrc.rawOffset = alignUp(rawEnd(image, last), image.fileAlignment);
        return true;
    }
    // Room is needed for one more header entry. It must end before the lowest raw offset of any
    // section that holds file data, and before sizeOfHeaders.
    size_t headerEnd = image.sectionTableOffset + (image.sections.size() + 1) * kSectionHeaderSize;
    uint32_t firstData = image.sizeOfHeaders;
    for (const PeSection& s : image.sections)
        if (s.rawSize != 0) firstData = std::min(firstData, s.rawOffset);
    if (headerEnd > firstData)
        return refuse(problem, "pas de place pour un en-tete de section de plus dans le lecteur");
    // An added section starts after the virtual end of the highest section, rounded up to the
    // section alignment.
    rsrc.virtualAddress = alignUp(virtualEnd(lastSection), image.sectionAlignment);
    rsrc.rawOffset = alignUp(rawEnd(image, image.sections.size()), image.fileAlignment);
    return true;
}

// Only data up to the kept sections' end is copied. For that reason the security directory, when
// the directory table has that entry, and the COFF symbol pointer and count are set to zero along
// with the new resource entry.
void updateOptionalHeader(std::vector<uint8_t>& f, const PeImage& image, const PeSection& rsrc, uint32_t rsrcSize) {
    size_t opt = image.optionalOffset;
    writeLe32(f, opt + kOptDirectories + 8 * kDirResource, rsrc.virtualAddress);
    writeLe32(f, opt + kOptDirectories + 8 * kDirResource + 4, rsrcSize);
    if (image.directoryCount > kDirSecurity) {
        writeLe32(f, opt + kOptDirectories + 8 * kDirSecurity, 0);
        writeLe32(f, opt + kOptDirectories + 8 * kDirSecurity + 4, 0);
    }
    writeLe32(f, image.coffOffset + kCoffSymbolTable, 0);
    writeLe32(f, image.coffOffset + kCoffSymbolCount, 0);
}

void updateSizes(std::vector<uint8_t>& f, const PeImage& image) {
    PeImage rebuilt;
    std::string ignored;
    readPeImage(f, rebuilt, ignored);  // the headers were just written by this file
    // The re-parsed section table gives the final layout: SizeOfImage from the highest virtual
    // end, and SizeOfInitializedData as the sum of raw sizes of sections flagged as initialised
    // data.
    uint32_t imageEnd = 0, initialised = 0;
    for (const PeSection& s : rebuilt.sections) {
        imageEnd = std::max(imageEnd, virtualEnd(s));
        if (s.characteristics & kScnInitializedData) initialised += s.rawSize;
    }
    writeLe32(f, image.optionalOffset + kOptSizeOfImage, alignUp(imageEnd, image.sectionAlignment));
    writeLe32(f, image.optionalOffset + kOptSizeOfInitializedData, initialised);
    // The checksum is written last, since it covers every other byte of the file, and it skips its
    // own field.
    writeLe32(f, image.optionalOffset + kOptCheckSum, peChecksum(f, image.optionalOffset + kOptCheckSum));
}

}  // namespace

// Copies the first kPackLinkBlockBytes of the .tzlink section's raw data, and refuses when that
// section is absent or too short.
bool readLinkSection(const PeImage& image, std::array<uint8_t, kPackLinkBlockBytes>& link, std::string& problem) {
    const PeSection* s = image.sectionNamed(kLinkSectionName);
    if (!s || s->rawSize < kPackLinkBlockBytes)
        return refuse(problem, "le lecteur n'a pas de section .tzlink de 70 octets (bloc du lien)");
    std::memcpy(link.data(), image.file.data() + s->rawOffset, kPackLinkBlockBytes);
    return true;
}

bool rebuildPlayer(const PeImage& image, const std::vector<ResourceEntry>& resources,
                   const std::array<uint8_t, kPackLinkBlockBytes>& link, std::vector<uint8_t>& out,
                   std::string& problem) {
    const PeSection* linkSection = image.sectionNamed(kLinkSectionName);
    if (!linkSection || linkSection->rawSize < kPackLinkBlockBytes)
        return refuse(problem, "le lecteur n'a pas de section .tzlink de 70 octets (bloc du lien)");
    PeSection rsrc;
    size_t replaced = 0;
    if (!placeResourceSection(image, rsrc, replaced, problem)) return false;
    bool appended = replaced == image.sections.size();
    // The resource section is built for its final virtual address, since the data entries of a PE
    // resource tree hold RVAs.
    std::vector<uint8_t> section = buildResourceSection(resources, rsrc.virtualAddress);
    uint64_t imageEnd = uint64_t{rsrc.virtualAddress} + section.size();
    // The limits are checked in 64 bits, so the later 32-bit casts and offsets cannot wrap.
    if (section.size() > kMaxImageSize || imageEnd > kMaxImageSize || uint64_t{rsrc.rawOffset} + section.size() > kMaxImageSize)
        return refuse(problem, "le programme produit depasserait 1 Go");
    rsrc.virtualSize = static_cast<uint32_t>(section.size());
    // virtualSize keeps the exact length, while rawSize is rounded up to the file alignment, and
    // the gap is zero-filled.
    rsrc.rawSize = alignUp(rsrc.virtualSize, image.fileAlignment);

    // The copy stops at the raw end of the kept sections, which drops the replaced section's old
    // data and anything after the sections. Then the file is padded with zeros to the new
    // section's end.
    out.assign(image.file.begin(), image.file.begin() + rawEnd(image, replaced));
    out.resize(rsrc.rawOffset + rsrc.rawSize, 0);
    std::copy(section.begin(), section.end(), out.begin() + rsrc.rawOffset);
    // The link block overwrites the start of .tzlink at its raw offset in the copied bytes.
    std::copy(link.begin(), link.end(), out.begin() + linkSection->rawOffset);
    writeSectionHeader(out, image.sectionTableOffset + replaced * kSectionHeaderSize, rsrc);
    // NumberOfSections grows by one only when a section was added, not when one was reused.
    if (appended) writeLe16(out, image.coffOffset + kCoffSectionCount, static_cast<uint16_t>(image.sections.size() + 1));
    updateOptionalHeader(out, image, rsrc, rsrc.virtualSize);
    updateSizes(out, image);
    return true;
}

// Sums the file as little-endian 16-bit words, skipping the two words of the checksum field, with
// an odd last byte taken as its own word. It folds the carries and adds the file length.
uint32_t peChecksum(const std::vector<uint8_t>& file, size_t checksumOffset) {
    uint64_t sum = 0;
    for (size_t i = 0; i < file.size(); i += 2) {
        if (i == checksumOffset || i == checksumOffset + 2) continue;
        uint32_t word = file[i] | (i + 1 < file.size() ? file[i + 1] << 8 : 0);
        sum += word;
        // Folding after each word keeps the sum within 17 bits. For example, 0xFFFF + 0x0002 =
        // 0x10001 folds to 0x0001 + 0x1 = 0x0002.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint32_t>(sum + file.size());
}
