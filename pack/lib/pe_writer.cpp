#include "pack/lib/pe_writer.h"

#include <algorithm>
#include <cstring>

const char kLinkSectionName[] = ".tzlink";

namespace {

constexpr uint32_t kScnInitializedData = 0x00000040;
constexpr uint32_t kScnMemRead = 0x40000000;
constexpr size_t kCoffSectionCount = 2;
constexpr size_t kCoffSymbolTable = 8;
constexpr size_t kCoffSymbolCount = 12;

bool refuse(std::string& problem, const std::string& why) {
    problem = why;
    return false;
}

void writeSectionHeader(std::vector<uint8_t>& f, size_t at, const PeSection& s) {
    std::fill(f.begin() + at, f.begin() + at + kSectionHeaderSize, 0);
    std::memcpy(f.data() + at, s.name.data(), std::min<size_t>(s.name.size(), 8));
    writeLe32(f, at + 8, s.virtualSize);
    writeLe32(f, at + 12, s.virtualAddress);
    writeLe32(f, at + 16, s.rawSize);
    writeLe32(f, at + 20, s.rawOffset);
    writeLe32(f, at + 36, s.characteristics);
}

size_t lastSectionIndex(const PeImage& image) {
    size_t last = 0;
    for (size_t i = 1; i < image.sections.size(); ++i)
        if (image.sections[i].virtualAddress > image.sections[last].virtualAddress) last = i;
    return last;
}

// Where the file data of every section but one ends. Sections without file data are left
// out: their offset means nothing and may point anywhere.
uint64_t rawEnd(const PeImage& image, size_t except) {
    uint64_t end = image.sizeOfHeaders;
    for (size_t i = 0; i < image.sections.size(); ++i) {
        const PeSection& s = image.sections[i];
        if (i != except && s.rawSize != 0) end = std::max(end, uint64_t{s.rawOffset} + s.rawSize);
    }
    return end;
}

// Whether the section holds the data of a directory other than the resources (relocations,
// imports...), which a section given up for the resources would lose. The security directory
// holds a file offset, not an address, and is dropped anyway.
bool holdsOtherDirectories(const PeImage& image, const PeSection& section) {
    for (uint32_t i = 0; i < image.directoryCount; ++i) {
        int index = static_cast<int>(i);
        if (index == kDirResource || index == kDirSecurity || image.directoryRva(index) == 0) continue;
        if (image.sectionHolding(image.directoryRva(index)) == &section) return true;
    }
    return false;
}

// Where the resource section goes: over the old one when it is the last section and holds
// nothing else, else
// after every section (a new header slot must fit before the first section's data).
// replaced: the index of the section given up, or the section count when one is added.
bool placeResourceSection(const PeImage& image, PeSection& rsrc, size_t& replaced, std::string& problem) {
    size_t last = lastSectionIndex(image);
    const PeSection& lastSection = image.sections[last];
    bool reuse = lastSection.virtualAddress == image.directoryRva(kDirResource) && lastSection.virtualAddress != 0 &&
                 !holdsOtherDirectories(image, lastSection);
    replaced = reuse ? last : image.sections.size();
    rsrc.name = ".rsrc";
    rsrc.characteristics = kScnInitializedData | kScnMemRead;
    uint64_t rawOffset = alignUp64(rawEnd(image, replaced), image.fileAlignment);
    uint64_t virtualAddress = reuse ? lastSection.virtualAddress : alignUp64(sectionVirtualEnd(lastSection), image.sectionAlignment);
    if (rawOffset > kMaxImageSize || virtualAddress > kMaxImageSize)
        return refuse(problem, "le programme produit depasserait 1 Go");
    rsrc.rawOffset = static_cast<uint32_t>(rawOffset);
    rsrc.virtualAddress = static_cast<uint32_t>(virtualAddress);
    if (reuse) return true;
    if (image.sections.size() >= kMaxSections)
        return refuse(problem, "le lecteur a deja " + std::to_string(kMaxSections) + " sections: pas de place pour les ressources");
    size_t headerEnd = image.sectionTableOffset + (image.sections.size() + 1) * kSectionHeaderSize;
    uint32_t firstData = image.sizeOfHeaders;
    for (const PeSection& s : image.sections)
        if (s.rawSize != 0) firstData = std::min(firstData, s.rawOffset);
    if (headerEnd > firstData)
        return refuse(problem, "pas de place pour un en-tete de section de plus dans le lecteur");
    return true;
}

// The link block is written into the copied bytes of its own section: that section must
// not be the one given up for the resources, and its data must lie after the headers and
// before the new resource section.
bool checkLinkPlace(const PeImage& image, const PeSection& link, size_t replaced, std::string& problem) {
    bool isReplaced = replaced < image.sections.size() && &image.sections[replaced] == &link;
    uint64_t end = uint64_t{link.rawOffset} + kPackLinkBlockBytes;
    if (isReplaced || link.rawOffset < image.sizeOfHeaders || end > rawEnd(image, replaced))
        return refuse(problem, "section .tzlink du lecteur mal placee (dans les en-tetes ou les ressources)");
    return true;
}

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

// Size of image and initialised data over the sections as they are now written: the
// player's own, with the resource section in the slot it took.
bool updateSizes(std::vector<uint8_t>& f, const PeImage& image, const PeSection& rsrc, size_t replaced,
                 std::string& problem) {
    uint64_t imageEnd = 0, initialised = 0;
    for (size_t i = 0; i <= image.sections.size(); ++i) {
        if (i == image.sections.size() && i != replaced) break;
        const PeSection& s = i == replaced ? rsrc : image.sections[i];
        imageEnd = std::max(imageEnd, sectionVirtualEnd(s));
        if (s.characteristics & kScnInitializedData) initialised += s.rawSize;
    }
    imageEnd = alignUp64(imageEnd, image.sectionAlignment);
    if (imageEnd > kMaxImageSize || initialised > kMaxImageSize)
        return refuse(problem, "le programme produit depasserait 1 Go");
    writeLe32(f, image.optionalOffset + kOptSizeOfImage, static_cast<uint32_t>(imageEnd));
    writeLe32(f, image.optionalOffset + kOptSizeOfInitializedData, static_cast<uint32_t>(initialised));
    writeLe32(f, image.optionalOffset + kOptCheckSum, peChecksum(f, image.optionalOffset + kOptCheckSum));
    return true;
}

}  // namespace

namespace {

// The player's one .tzlink section, whole in its memory and at an offset the loader maps as
// written; null, with the problem, otherwise.
const PeSection* findLinkSection(const PeImage& image, std::string& problem) {
    const PeSection* found = nullptr;
    for (const PeSection& s : image.sections) {
        if (s.name != kLinkSectionName) continue;
        if (found) {
            problem = "le lecteur a deux sections .tzlink: le bloc du lien serait ecrit ailleurs que la ou il le lit";
            return nullptr;
        }
        found = &s;
    }
    if (!found || found->rawSize < kPackLinkBlockBytes || (found->virtualSize != 0 && found->virtualSize < kPackLinkBlockBytes)) {
        problem = "le lecteur n'a pas de section .tzlink de 70 octets (bloc du lien)";
        return nullptr;
    }
    // The loader maps a section's data from its file offset rounded down to 512 bytes: a block
    // at any other offset is not the one the player would see.
    if (found->rawOffset % 512 != 0 || found->rawOffset % image.fileAlignment != 0) {
        problem = "section .tzlink du lecteur mal alignee dans le fichier: le lecteur lirait d'autres octets";
        return nullptr;
    }
    return found;
}

}  // namespace

bool readLinkSection(const PeImage& image, std::array<uint8_t, kPackLinkBlockBytes>& link, std::string& problem) {
    const PeSection* s = findLinkSection(image, problem);
    if (!s) return false;
    std::memcpy(link.data(), image.file.data() + s->rawOffset, kPackLinkBlockBytes);
    return true;
}

bool rebuildPlayer(const PeImage& image, std::vector<ResourceEntry> resources,
                   const std::array<uint8_t, kPackLinkBlockBytes>& link, std::vector<uint8_t>& out,
                   std::string& problem) {
    out.clear();
    const PeSection* linkSection = findLinkSection(image, problem);
    if (!linkSection) return false;
    PeSection rsrc;
    size_t replaced = 0;
    if (!placeResourceSection(image, rsrc, replaced, problem) ||
        !checkLinkPlace(image, *linkSection, replaced, problem))
        return false;
    bool appended = replaced == image.sections.size();
    // rawEnd is inside the file: every section with data was checked against it on reading.
    // The resource section is written straight after, the media released as they are copied.
    out.assign(image.file.begin(), image.file.begin() + static_cast<size_t>(rawEnd(image, replaced)));
    out.resize(rsrc.rawOffset, 0);
    if (!buildResourceSection(std::move(resources), rsrc.virtualAddress, out, problem)) {
        out.clear();
        return false;
    }
    uint64_t sectionSize = out.size() - rsrc.rawOffset;
    uint64_t rawSize = alignUp64(sectionSize, image.fileAlignment);
    if (uint64_t{rsrc.virtualAddress} + rawSize > kMaxImageSize || rsrc.rawOffset + rawSize > kMaxImageSize) {
        out.clear();
        return refuse(problem, "le programme produit depasserait 1 Go");
    }
    rsrc.virtualSize = static_cast<uint32_t>(sectionSize);
    rsrc.rawSize = static_cast<uint32_t>(rawSize);
    out.resize(size_t{rsrc.rawOffset} + rsrc.rawSize, 0);
    std::copy(link.begin(), link.end(), out.begin() + linkSection->rawOffset);
    writeSectionHeader(out, image.sectionTableOffset + replaced * kSectionHeaderSize, rsrc);
    if (appended) writeLe16(out, image.coffOffset + kCoffSectionCount, static_cast<uint16_t>(image.sections.size() + 1));
    updateOptionalHeader(out, image, rsrc, rsrc.virtualSize);
    if (!updateSizes(out, image, rsrc, replaced, problem)) {
        out.clear();
        return false;
    }
    return true;
}

uint32_t peChecksum(const std::vector<uint8_t>& file, size_t checksumOffset) {
    uint64_t sum = 0;
    for (size_t i = 0; i < file.size(); i += 2) {
        if (i == checksumOffset || i == checksumOffset + 2) continue;
        uint32_t word = file[i] | (i + 1 < file.size() ? file[i + 1] << 8 : 0);
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint32_t>(sum + file.size());
}
