#include "pack/lib/link_scan.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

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

constexpr uint32_t kLzwCodeBits = 9;
// Full checks of candidate blocks, each an expansion: far more than the data of any player
// holds candidates, and a bound on the time a hostile program can take (about a second).
constexpr size_t kMaxFullChecks = 1u << 20;

bool isFieldByte(uint8_t b) { return b == kFieldEnd || (b >= 32 && b != 127); }

// The 9-bit code n of the stream (bits from the most significant end of each byte).
uint32_t codeAt(const uint8_t* s, int n) {
    uint32_t bits = uint32_t{s[0]} << 24 | uint32_t{s[1]} << 16 | uint32_t{s[2]} << 8 | s[3];
    return bits >> (32 - kLzwCodeBits * (n + 1)) & 0x1FF;
}

// Whether the stored bytes can start a valid block, read from the first three codes alone
// (the first 27 bits): they give the third byte of the expansion, the link's first character,
// unless a widen or clear code comes first. Never false for a valid block; cheap enough to
// try at every offset.
bool mayStartLinkBlock(const uint8_t* s) {
    const uint32_t first = codeAt(s, 0), second = codeAt(s, 1), third = codeAt(s, 2);
    if (second == kLzwWidenCode || second == kLzwClearCode) return true;
    if (second == kLzwEndCode || second > kLzwFirstFreeCode) return false;  // too short, or no such string yet
    // The second code makes string 259 from the first byte; as that string it repeats the byte.
    if (second == kLzwFirstFreeCode) return isFieldByte(static_cast<uint8_t>(first));
    if (third == kLzwWidenCode || third == kLzwClearCode) return true;
    if (third == kLzwEndCode || third > kLzwFirstFreeCode + 1) return false;
    if (third < 256) return isFieldByte(static_cast<uint8_t>(third));
    return isFieldByte(static_cast<uint8_t>(third == kLzwFirstFreeCode ? first : second));
}

// The file ranges of the initialised data, each byte once however many sections share it,
// without the resources (the block is a variable of the program, never a resource).
std::vector<std::pair<size_t, size_t>> dataRanges(const PeImage& image) {
    std::vector<std::pair<size_t, size_t>> ranges;
    const uint32_t resourceRva = image.directoryRva(kDirResource);
    const PeSection* resources = resourceRva ? image.sectionHolding(resourceRva) : nullptr;
    for (const PeSection& s : image.sections) {
        if (!(s.characteristics & kScnInitializedData) || (s.characteristics & kScnCode) || &s == resources) continue;
        size_t end = std::min<size_t>(size_t{s.rawOffset} + s.rawSize, image.file.size());
        if (s.rawOffset < end) ranges.emplace_back(s.rawOffset, end);
    }
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<size_t, size_t>> merged;
    for (const auto& r : ranges) {
        if (!merged.empty() && r.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, r.second);
        else
            merged.push_back(r);
    }
    return merged;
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
    size_t fullChecks = 0;
    for (const auto& [start, end] : dataRanges(image)) {
        // The block may end right at the range's end; the bytes past it read as zero.
        for (size_t at = start; at < end && fullChecks < kMaxFullChecks; ++at) {
            const uint8_t* stored = image.file.data() + at;
            // Zero fill is the commonest data and expands to a zero, no field byte: 16 zero
            // bytes rule out the 13 offsets whose first four bytes they hold.
            uint64_t words[2];
            if (end - at >= sizeof words) {
                std::memcpy(words, stored, sizeof words);
                if ((words[0] | words[1]) == 0) {
                    at += sizeof words - 4;
                    continue;
                }
            }
            if (end - at < kPackLinkBlockBytes) {
                link.fill(0);
                std::memcpy(link.data(), stored, end - at);
                stored = link.data();
            }
            if (!mayStartLinkBlock(stored)) continue;
            ++fullChecks;
            if (stored != link.data()) std::memcpy(link.data(), stored, kPackLinkBlockBytes);
            if (isValidLinkBlock(link.data())) return LinkBlockSource::Scan;
        }
    }
    QuizModel empty;
    std::vector<uint8_t> compressed = lzwCompress(linkBlockText(empty));
    link.fill(0);
    std::memcpy(link.data(), compressed.data(), std::min(compressed.size(), link.size()));
    return LinkBlockSource::Defaults;
}
