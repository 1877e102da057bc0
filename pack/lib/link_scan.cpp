#include "pack/lib/link_scan.h"

#include <cstring>

#include "core/quiz/expand_block.h"
#include "pack/lib/lzw_compress.h"
#include "pack/lib/package_blocks.h"
#include "pack/lib/pe_writer.h"

namespace {

constexpr uint32_t kScnCode = 0x20;
constexpr uint32_t kScnInitializedData = 0x40;
constexpr uint8_t kFieldEnd = '|';

// One field of at most `limit` bytes from `at`, ended by '|'; control characters (below 32,
// and 127) never appear in a link or footer an author could type.
bool readField(const uint8_t* data, size_t size, size_t& at, size_t limit) {
    size_t start = at;
    while (at < size && data[at] != kFieldEnd) {
        if (data[at] < 32 || data[at] == 127 || at - start >= limit) return false;
        ++at;
    }
    if (at >= size) return false;
    ++at;
    return true;
}

}  // namespace

const char kNoLinkBlockWarning[] =
    "avertissement: pas de bloc du lien trouve (ni section .tzlink, ni bloc valide dans les donnees): lien et pied de page vides";

bool isValidLinkBlock(const uint8_t* stored) {
    uint8_t* out = nullptr;
    uint32_t reported = 0;
    int32_t result = expandBlock(stored, kPackLinkBlockBytes, &out, &reported);
    bool valid = false;
    if (result == kExpandOk && reported >= 2) {
        size_t size = reported - 2;
        size_t at = 2;
        valid = size >= 4 && readField(out, size, at, kPackMaxLink) && readField(out, size, at, kPackMaxFooter);
    }
    freeExpandedBlock(out);
    return valid;
}

LinkBlockSource findLinkBlock(const PeImage& image, std::array<uint8_t, kPackLinkBlockBytes>& link) {
    std::string ignored;
    if (readLinkSection(image, link, ignored)) return LinkBlockSource::Section;
    for (const PeSection& s : image.sections) {
        if (!(s.characteristics & kScnInitializedData) || (s.characteristics & kScnCode)) continue;
        size_t end = std::min<size_t>(size_t{s.rawOffset} + s.rawSize, image.file.size());
        if (s.rawOffset >= end) continue;
        // The block may end right at the section's end; the bytes past it read as zero.
        for (size_t at = s.rawOffset; at < end; ++at) {
            link.fill(0);
            std::memcpy(link.data(), image.file.data() + at, std::min<size_t>(kPackLinkBlockBytes, end - at));
            if (isValidLinkBlock(link.data())) return LinkBlockSource::Scan;
        }
    }
    QuizModel empty;
    std::vector<uint8_t> compressed = lzwCompress(linkBlockText(empty));
    link.fill(0);
    std::memcpy(link.data(), compressed.data(), std::min(compressed.size(), link.size()));
    return LinkBlockSource::Defaults;
}
