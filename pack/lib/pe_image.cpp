/*
 * Reads the headers of a 32-bit Windows program held in memory and checks them before anything
 * else looks inside. readPeImage takes the bytes and validates the MZ and PE headers, the PE32
 * optional header, the alignments, the data-directory count and the header span. readSections then
 * fills the section list, requiring each section's data to lie inside the file and its end to stay
 * within 32 bits. The unchecked little-endian readers and writers rely on those checks, and
 * PeImage's lookups read directories and sections from the filled image.
 */
#include "pack/lib/pe_image.h"

#include <algorithm>

namespace {

constexpr uint16_t kPe32Magic = 0x10B;
constexpr size_t kCoffHeaderSize = 20;
constexpr uint32_t kMaxDirectories = 16;

constexpr uint64_t kMaxVirtualEnd = 0xFFFFFFFFu;

bool isPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Written so that nothing overflows: offset is checked first, then size against what remains. For
// example, a 100-byte file fits (96, 4) but not (96, 5) or (200, 0).
bool fits(const std::vector<uint8_t>& file, uint64_t offset, uint64_t size) {
    return offset <= file.size() && size <= file.size() - offset;
}

bool refuse(std::string& problem, const std::string& why) {
    problem = why;
    return false;
}

bool readSections(PeImage& image, uint16_t count, std::string& problem) {
    const std::vector<uint8_t>& f = image.file;
    // There may be at most kMaxSections. The whole table must lie in the file before any header is
    // read, which lets the loop index f without further checks.
    if (count == 0 || count > kMaxSections) return refuse(problem, "nombre de sections hors limites");
    if (!fits(f, image.sectionTableOffset, uint64_t{count} * kSectionHeaderSize))
        return refuse(problem, "table des sections hors du fichier");
    for (size_t i = 0; i < count; ++i) {
        size_t h = image.sectionTableOffset + i * kSectionHeaderSize;
        PeSection s;
        // Names take up to eight bytes and stop at the first zero byte.
        for (size_t c = 0; c < 8 && f[h + c] != 0; ++c) s.name += static_cast<char>(f[h + c]);
        s.virtualSize = readLe32(f, h + 8);
        s.virtualAddress = readLe32(f, h + 12);
        s.rawSize = readLe32(f, h + 16);
        s.rawOffset = readLe32(f, h + 20);
        s.characteristics = readLe32(f, h + 36);
        // A section without file data keeps whatever offset its header holds; the loader
        // ignores it, and so does every use of rawOffset here.
        if (s.rawSize != 0 && !fits(f, s.rawOffset, s.rawSize))
            return refuse(problem, "section " + s.name + " hors du fichier");
        // The end uses the larger of the virtual and raw sizes and must stay within 4 GiB.
        if (sectionVirtualEnd(s) > kMaxVirtualEnd)
            return refuse(problem, "section " + s.name + " au-dela de 4 Go en memoire");
        image.sections.push_back(s);
    }
    return true;
}

}  // namespace

// No bounds checks: callers must make sure o and the bytes after it are inside b. In readLe32 the
// top byte is widened first, so the 24-bit shift cannot reach the sign bit of int.
uint16_t readLe16(const std::vector<uint8_t>& b, size_t o) { return static_cast<uint16_t>(b[o] | b[o + 1] << 8); }
uint32_t readLe32(const std::vector<uint8_t>& b, size_t o) {
    return b[o] | b[o + 1] << 8 | b[o + 2] << 16 | static_cast<uint32_t>(b[o + 3]) << 24;
}
void writeLe16(std::vector<uint8_t>& b, size_t o, uint16_t v) {
    b[o] = static_cast<uint8_t>(v);
    b[o + 1] = static_cast<uint8_t>(v >> 8);
}
void writeLe32(std::vector<uint8_t>& b, size_t o, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[o + i] = static_cast<uint8_t>(v >> (8 * i));
}
// alignment must be a power of two; for example, alignUp(0x1201, 0x200) gives 0x1400. alignUp64
// widens the mask so the upper 32 bits are kept.
uint32_t alignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }
uint64_t alignUp64(uint64_t value, uint32_t alignment) { return (value + alignment - 1) & ~uint64_t{alignment - 1}; }
// Uses the larger of the two sizes, added in 64 bits so a high address cannot wrap.
uint64_t sectionVirtualEnd(const PeSection& s) { return uint64_t{s.virtualAddress} + std::max(s.virtualSize, s.rawSize); }

// An index at or past directoryCount gives 0; a negative index becomes a large unsigned value and
// gives 0 too.
uint32_t PeImage::directoryRva(int index) const {
    return static_cast<uint32_t>(index) < directoryCount ? readLe32(file, optionalOffset + kOptDirectories + 8 * index) : 0;
}
uint32_t PeImage::directorySize(int index) const {
    return static_cast<uint32_t>(index) < directoryCount ? readLe32(file, optionalOffset + kOptDirectories + 8 * index + 4) : 0;
}

const PeSection* PeImage::sectionNamed(const std::string& name) const {
    for (const PeSection& s : sections)
        if (s.name == name) return &s;
    return nullptr;
}

// A section with zero virtual size spans its raw size. The subtraction happens only after rva >=
// virtualAddress has held, so it cannot wrap, and the first matching section wins.
const PeSection* PeImage::sectionHolding(uint32_t rva) const {
    for (const PeSection& s : sections) {
        uint32_t span = s.virtualSize != 0 ? s.virtualSize : s.rawSize;
        if (rva >= s.virtualAddress && rva - s.virtualAddress < span) return &s;
    }
    return nullptr;
}

bool readPeImage(std::vector<uint8_t> file, PeImage& image, std::string& problem) {
    // The image is reset so nothing from an earlier read remains, and the bytes stay in image.file
    // whatever the outcome.
    image = PeImage();
    image.file = std::move(file);
    const std::vector<uint8_t>& f = image.file;
    if (!fits(f, 0, 64) || f[0] != 'M' || f[1] != 'Z') return refuse(problem, "pas un programme Windows (en-tete MZ absent)");
    // The 64-byte check above guarantees that the offset at 0x3C is readable.
    uint32_t peOffset = readLe32(f, 0x3C);
    if (!fits(f, peOffset, 4 + kCoffHeaderSize) || readLe32(f, peOffset) != 0x00004550)
        return refuse(problem, "pas un programme Windows (signature PE absente)");
    image.coffOffset = peOffset + 4;
    uint16_t sectionCount = readLe16(f, image.coffOffset + 2);
    uint16_t optionalSize = readLe16(f, image.coffOffset + 16);
    image.optionalOffset = image.coffOffset + kCoffHeaderSize;
    // The optional header must reach the data directories and lie inside the file.
    if (optionalSize < kOptDirectories || !fits(f, image.optionalOffset, optionalSize))
        return refuse(problem, "en-tete optionnel tronque");
    if (readLe16(f, image.optionalOffset) != kPe32Magic) return refuse(problem, "pas un programme 32 bits (PE32)");
    image.sectionAlignment = readLe32(f, image.optionalOffset + kOptSectionAlignment);
    image.fileAlignment = readLe32(f, image.optionalOffset + kOptFileAlignment);
    image.sizeOfHeaders = readLe32(f, image.optionalOffset + kOptSizeOfHeaders);
    image.directoryCount = readLe32(f, image.optionalOffset + kOptDirectoryCount);
    // File alignment must be a power of two from 512 to 65536, and section alignment a power of
    // two no smaller than it; alignUp depends on the power of two.
    if (!isPowerOfTwo(image.fileAlignment) || image.fileAlignment < 512 || image.fileAlignment > 65536 ||
        !isPowerOfTwo(image.sectionAlignment) || image.sectionAlignment < image.fileAlignment)
        return refuse(problem, "alignements de sections invalides");
    // Each listed directory's 8-byte entry must fit in the optional header, and the list must
    // extend to the resource directory.
    if (image.directoryCount > kMaxDirectories || kOptDirectories + 8 * image.directoryCount > optionalSize)
        return refuse(problem, "repertoires de donnees hors de l'en-tete");
    if (image.directoryCount <= kDirResource) return refuse(problem, "pas de repertoire des ressources");
    image.sectionTableOffset = image.optionalOffset + optionalSize;
    // The section table must end within the headers, and the headers within the file; the sum is
    // taken in 64 bits.
    if (image.sizeOfHeaders > f.size() ||
        image.sectionTableOffset + uint64_t{sectionCount} * kSectionHeaderSize > image.sizeOfHeaders)
        return refuse(problem, "en-tetes plus grands que le fichier");
    return readSections(image, sectionCount, problem);
}
