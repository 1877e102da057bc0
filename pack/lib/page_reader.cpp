/*
 * Takes a quiz page apart. It finds the two JSON script elements, parses them without exceptions
 * and base64-decodes the link, question and code blocks into a PagePackage. Each media entry
 * becomes an IMG resource, so readPageQuiz can then read the blocks with the same readers a packed
 * program uses. A page is refused with a message at the first missing element, malformed JSON, bad
 * base64 or unknown media key.
 */
#include "pack/lib/page_reader.h"

#include <nlohmann/json.hpp>

#include "pack/lib/package_blocks.h"
#include "pack/lib/quiz_media.h"

namespace {

using json = nlohmann::json;

// The two data elements of the page template, each a JSON text up to its closing tag.
constexpr char kPackageElement[] = "<script type=\"application/json\" id=\"tamzo-package\">";
constexpr char kMediaElement[] = "<script type=\"application/json\" id=\"tamzo-media\">";

bool elementText(const std::string& page, const char* opening, std::string& text) {
    // Only the first occurrence of the opening tag counts, and the text runs to the first
    // "</script" after it, so the JSON must not contain that sequence.
    size_t at = page.find(opening);
    if (at == std::string::npos) return false;
    at += std::char_traits<char>::length(opening);
    size_t end = page.find("</script", at);
    if (end == std::string::npos) return false;
    text = page.substr(at, end - at);
    return true;
}

int base64Digit(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Standard base64 as base64() writes it: groups of four, '=' only at the end.
bool fromBase64(const std::string& text, std::vector<uint8_t>& out) {
    // Rejects a length that is not a multiple of four. '=' is accepted only in the last group,
    // either as its fourth digit or as its third and fourth; any other '=' or byte outside the
    // alphabet fails. For example, "QQ==" gives one byte, "QUI=" two and "QUJD" three, and an
    // empty text gives no bytes and true.
    out.clear();
    if (text.size() % 4) return false;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        int d[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            unsigned char c = static_cast<unsigned char>(text[i + k]);
            bool last = i + 4 == text.size();
            if (c == '=' && last && k >= 2 && (k == 3 || text[i + 3] == '=')) {
                d[k] = 0;
                ++padding;
            } else if ((d[k] = base64Digit(c)) < 0 || padding) {
                return false;
            }
        }
        // The four 6-bit digits make a 24-bit group; padding digits count as zero, and each one
        // drops one output byte.
        uint32_t chunk = uint32_t(d[0]) << 18 | uint32_t(d[1]) << 12 | uint32_t(d[2]) << 6 | uint32_t(d[3]);
        out.push_back(static_cast<uint8_t>(chunk >> 16));
        if (padding < 2) out.push_back(static_cast<uint8_t>(chunk >> 8));
        if (padding < 1) out.push_back(static_cast<uint8_t>(chunk));
    }
    return true;
}

bool base64Member(const json& object, const char* key, std::vector<uint8_t>& out) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() && fromBase64(it->get_ref<const std::string&>(), out);
}

bool refuse(std::string& problem, const std::string& why) {
    problem = why;
    return false;
}

// "q7" or "a7": the kind and a question number from 1 to 96.
bool mediaKey(const std::string& key, char& kind, int& n) {
    // Two or three characters: the kind letter and one or two digits. A leading zero is refused,
    // so "q07" fails while "q7" and "a12" pass. Numbers outside 1 to kPackMaxQuestions also fail.
    if (key.size() < 2 || key.size() > 3 || (key[0] != 'q' && key[0] != 'a')) return false;
    n = 0;
    for (size_t i = 1; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return false;
        n = n * 10 + (key[i] - '0');
    }
    kind = key[0];
    return n >= 1 && n <= kPackMaxQuestions && key[1] != '0';
}

}  // namespace

bool looksLikePage(const std::vector<uint8_t>& bytes) {
    // Leading spaces, tabs and line ends are skipped, and the first other byte decides. An empty
    // or all-blank input is not a page.
    for (uint8_t b : bytes) {
        if (b == ' ' || b == '\t' || b == '\r' || b == '\n') continue;
        return b == '<';
    }
    return false;
}

bool readPagePackage(const std::string& page, PagePackage& package, std::string& problem) {
    std::string packageText, mediaText;
    if (!elementText(page, kPackageElement, packageText) || !elementText(page, kMediaElement, mediaText))
        return refuse(problem, "pas une page de quiz Tamzo (donnees du quiz absentes)");
    // With exceptions off, bad JSON parses to a discarded value, which the is_object checks below
    // refuse.
    json blocks = json::parse(packageText, nullptr, false);
    json media = json::parse(mediaText, nullptr, false);
    std::vector<uint8_t> link;
    // The link must decode to exactly the size of package.link before it is copied in.
    if (!blocks.is_object() || !media.is_object() || !base64Member(blocks, "link", link) ||
        link.size() != package.link.size() || !base64Member(blocks, "questions", package.questions) ||
        !base64Member(blocks, "codes", package.codes))
        return refuse(problem, "page de quiz abimee (donnees du quiz illisibles)");
    std::copy(link.begin(), link.end(), package.link.begin());
    const ResourceName img = ResourceName::string("IMG");
    for (const auto& [key, value] : media.items()) {
        char kind = 0;
        int n = 0;
        ResourceEntry entry;
        if (!mediaKey(key, kind, n) || !value.is_object() || !base64Member(value, "data", entry.data))
            return refuse(problem, "page de quiz abimee (media \"" + key.substr(0, 16) + "\" illisible)");
        entry.type = img;
        // Question media are numbered from kQuestionMediaBase, and answer pictures from
        // kAnswerPictureBase, plus the question number; answer pictures also have their nibbles
        // exchanged.
        entry.name = ResourceName::number(static_cast<uint16_t>((kind == 'q' ? kQuestionMediaBase : kAnswerPictureBase) + n));
        if (kind == 'a') exchangeNibbles(entry.data);
        package.media.push_back(std::move(entry));
    }
    return true;
}

// Same order as readPackedQuiz: the link block, then the questions, which set scrambled for the
// codes.
bool readPageQuiz(const PagePackage& package, QuizModel& quiz, std::string& problem) {
    bool scrambled = false;
    return readLinkBlock(package.link.data(), package.link.size(), quiz, problem) &&
           readQuestionBlock(package.questions, quiz, scrambled, problem) &&
           readCodeBlock(package.codes, scrambled, quiz, problem);
}
