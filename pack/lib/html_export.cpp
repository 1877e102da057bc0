/*
 * Builds one HTML page that plays a quiz, from a TOML description or from a quiz executable.
 * htmlCommand checks that the output does not name the input, then picks packageFromExecutable
 * when the input ends in ".exe" and packageFromQuiz otherwise. Both fill a PagePackage with the
 * link block, the two stored PATCH blocks, the media resources and a UTF-8 title. buildPage then
 * copies the template once, front to back, filling its package, media and title markers with
 * base64 JSON and escaped text. The result is written through writeFileAtomically.
 */
#include "pack/lib/html_export.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <filesystem>
#include <iterator>

#include "core/media/clip_format.h"
#include "core/quiz/package_parse.h"
#include "pack/lib/cp1252.h"
#include "pack/lib/link_scan.h"
#include "pack/lib/media_paths.h"
#include "pack/lib/output_files.h"
#include "pack/lib/pack_files.h"
#include "pack/lib/package_blocks.h"
#include "pack/lib/packed_player.h"
#include "pack/lib/page_template.h"
#include "pack/lib/pe_image.h"
#include "pack/lib/quiz_media.h"

namespace fs = std::filesystem;

namespace {

// Markers of the template, replaced once each.
constexpr char kTitleMarker[] = "@QUIZ_TITLE@";
constexpr char kPackageMarker[] = "@QUIZ_PACKAGE@";
constexpr char kMediaMarker[] = "@QUIZ_MEDIA@";

const ResourceName kImg = ResourceName::string("IMG");
const ResourceName kPatch = ResourceName::string("PATCH");

// Works byte by byte: only &, <, > and the double quote become entities. Every other byte, UTF-8
// continuation bytes included, passes unchanged.
std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Shorter data never matches, so memcmp never reads past the end of the vector.
bool startsWith(const std::vector<uint8_t>& data, const char* magic, size_t size) {
    return data.size() >= size && std::memcmp(data.data(), magic, size) == 0;
}

// The type the browser is told: what a clip really is, which the page asks its media element
// whether it can play.
std::string mediaType(const std::vector<uint8_t>& data) {
    // Picture signatures are tested before clipFormat, so a JPEG, PNG, GIF or BMP is labelled as
    // an image whatever the clip sniffing would say.
    if (startsWith(data, "\xFF\xD8", 2)) return "image/jpeg";
    if (startsWith(data, "\x89PNG", 4)) return "image/png";
    if (startsWith(data, "GIF8", 4)) return "image/gif";
    if (startsWith(data, "BM", 2)) return "image/bmp";
    return clipFormat(data.data(), data.size()).mimeType;
}

// A linear search that returns the first entry of that type named by the number id, or null when
// there is none.
const ResourceEntry* find(const std::vector<ResourceEntry>& entries, const ResourceName& type, uint16_t id) {
    for (const ResourceEntry& e : entries)
        if (e.type == type && e.name == ResourceName::number(id)) return &e;
    return nullptr;
}

// "q7" is picture or clip 7, "a7" answer picture 7, as the player finds them: the IMG
// resource first, else the PNG under RT_RCDATA; answer pictures stored in IMG have their two
// 4-bit halves exchanged.
// Appended straight to the page: a base64 copy of every medium, once.
void appendMediaJson(std::string& json, const std::vector<ResourceEntry>& media) {
    json += '{';
    bool first = true;
    // Writes a comma before every entry but the first, so the object stays valid JSON even when
    // some questions have no media.
    auto add = [&](const std::string& key, const std::vector<uint8_t>& data) {
        json += std::string(first ? "" : ",") + "\"" + key + "\":{\"type\":\"" + mediaType(data) + "\",\"data\":\"";
        first = false;
        appendBase64(json, data.data(), data.size());
        json += "\"}";
    };
    const ResourceName rcdata = ResourceName::number(kRtRcdata);
    // A question with neither resource gets no key at all in the object.
    for (uint16_t n = 1; n <= kPackMaxQuestions; ++n) {
        const ResourceEntry* q = find(media, kImg, kQuestionMediaBase + n);
        if (!q) q = find(media, rcdata, kQuestionMediaBase + n);
        if (q) add("q" + std::to_string(n), q->data);
        if (const ResourceEntry* a = find(media, kImg, kAnswerPictureBase + n)) {
            // The nibbles are exchanged on a copy, so the stored resource keeps its stored form.
            std::vector<uint8_t> plain = a->data;
            exchangeNibbles(plain);
            add("a" + std::to_string(n), plain);
        } else if (const ResourceEntry* png = find(media, rcdata, kAnswerPictureBase + n)) {
            add("a" + std::to_string(n), png->data);
        }
    }
    json += '}';
}

std::string packageJson(const PagePackage& package) {
    // The three stored blocks go into the page byte for byte as base64 strings, exactly as an
    // executable holds them.
    return "{\"link\":\"" + base64(package.link.data(), package.link.size()) + "\",\"questions\":\"" +
           base64(package.questions.data(), package.questions.size()) + "\",\"codes\":\"" +
           base64(package.codes.data(), package.codes.size()) + "\"}";
}

// Current browsers play MP3, WAV, MP4, M4A, WebM, OGG and FLAC; the other clips (WMA, AVI,
// WMV, MPEG-1, unknown) stay silent in the page, which then says so on their rows.
void warnUnplayableClips(const std::vector<ResourceEntry>& media, const std::string& path, std::ostream& err) {
    static const char* const kPlayable[] = {"MP3", "WAV", "MP4", "M4A", "WebM", "OGG", "FLAC"};
    for (uint16_t n = 1; n <= kPackMaxQuestions; ++n) {
        const ResourceEntry* clip = find(media, kImg, kQuestionMediaBase + n);
        // Only the IMG resource is checked, so absent entries, pictures and anything under
        // RT_RCDATA never warn.
        if (!clip || mediaType(clip->data).rfind("image/", 0) == 0) continue;
        const char* name = clipFormat(clip->data.data(), clip->data.size()).name;
        if (std::any_of(std::begin(kPlayable), std::end(kPlayable), [name](const char* p) { return std::strcmp(p, name) == 0; }))
            continue;
        err << printableText(path) << ": avertissement: question " << n << ": clip " << name
            << " que les navigateurs ne lisent pas (MP3, WAV, MP4, WebM et OGG se lisent): la page le dit sur sa rangée\n";
    }
}

bool endsWithExe(const std::string& path) {
    // The extension is lower-cased in ASCII only, so "QUIZ.EXE" and "quiz.Exe" both take the
    // executable path. Any other extension, or none, is read as a quiz description.
    std::string extension = fs::u8path(path).extension().u8string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".exe";
}

int packageFromQuiz(const std::string& path, const std::string& outputPath, PagePackage& package, std::ostream& err,
                    PicturePolicy pictures) {
    QuizModel quiz;
    Diagnostics diags(path);
    if (int code = loadQuiz(path, quiz, diags, err, pictures)) return code;
    std::string file, problem;
    // Also refuses a page path that names one of the quiz's media files, so writing the page
    // cannot overwrite an input.
    if (!outputsNameNoInput({{outputPath, "la page"}}, mediaInputs(quiz, path), file, problem))
        return fail(err, file, problem, kExitFiles);
    CompressedPackage compressed;
    if (!compressPackage(quiz, true, compressed, problem)) return fail(err, path, problem, kExitRefused);
    package.link = compressed.link;
    package.questions = compressed.questions;
    package.codes = compressed.codes;
    std::vector<PictureSummary> summary;
    if (!mediaResources(quiz, utf8FromPath(quizFolder(path)), package.media, problem, pictures, &summary))
        return fail(err, path, problem, kExitFiles);
    printPictureSummary(err, path, summary);
    package.title = cp1252ToUtf8(quiz.title);
    return 0;
}

int packageFromExecutable(const std::string& path, PagePackage& package, std::ostream& err) {
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!readWholeFile(path, bytes, problem)) return fail(err, path, problem, kExitFiles);
    PeImage image;
    std::vector<ResourceEntry> resources;
    if (!readPeImage(std::move(bytes), image, problem) || !readResources(image, resources, problem))
        return fail(err, path, problem, kExitRefused);
    // A program without a quiz, or with one the player cannot read, is refused as unpack
    // refuses it: its page would only show an error.
    QuizModel quiz;
    if (!readPackedQuiz(image, resources, quiz, problem)) return fail(err, path, problem, kExitRefused);
    // A missing link block only warns: link then holds the default block, and the page is still
    // built.
    if (findLinkBlock(image, package.link) == LinkBlockSource::Defaults) err << printableText(path) << ": " << kNoLinkBlockWarning << '\n';
    package.questions = find(resources, kPatch, kQuestionBlockId)->data;
    package.codes = find(resources, kPatch, kCodeBlockId)->data;
    // resources is not used afterwards, so its entries are moved. PATCH entries are left out
    // because they already travel as questions and codes.
    for (ResourceEntry& e : resources)
        if (isQuizResource(e) && !(e.type == kPatch)) package.media.push_back(std::move(e));
    package.title = cp1252ToUtf8(quiz.title);
    return 0;
}

}  // namespace

// Each group of three bytes gives four digits, and a short last group is padded with '='. For
// example, bytes 'M','a' give chunk 0x4D6100, digits 19, 22 and 4, and so "TWE=".
void appendBase64(std::string& out, const uint8_t* data, size_t size) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // (size + 2) / 3 * 4 is the exact output length: for example, 5 bytes give 8 characters.
    out.reserve(out.size() + (size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        uint32_t chunk = uint32_t{data[i]} << 16;
        if (i + 1 < size) chunk |= uint32_t{data[i + 1]} << 8;
        if (i + 2 < size) chunk |= data[i + 2];
        out += digits[chunk >> 18 & 63];
        out += digits[chunk >> 12 & 63];
        out += i + 1 < size ? digits[chunk >> 6 & 63] : '=';
        out += i + 2 < size ? digits[chunk & 63] : '=';
    }
}

std::string base64(const uint8_t* data, size_t size) {
    std::string out;
    appendBase64(out, data, size);
    return out;
}

std::string buildPage(const PagePackage& package) {
    // htmlCommand refuses before this point when there is no template; this return covers other
    // callers.
    if (kPageTemplateSize == 0) return {};
    const std::string templateText(reinterpret_cast<const char*>(kPageTemplate), kPageTemplateSize);
    // The page is written once, in order, at its final size: the media are the bulk of it and
    // are held once as bytes and once as base64, never more.
    size_t embedded = package.link.size() + package.questions.size() + package.codes.size();
    // The 64 bytes per medium cover its key, type and JSON punctuation. The reserve is only an
    // estimate, and the string still grows if it runs short.
    for (const ResourceEntry& e : package.media) embedded += e.data.size() + 64;
    std::string page;
    page.reserve(templateText.size() + embedded / 3 * 4 + 8 * package.title.size() + 4096);
    // Each marker is filled where the template first has it; the author's title, which may
    // hold a marker's text, is never searched.
    const char* const markers[] = {kPackageMarker, kMediaMarker, kTitleMarker};
    // Each found marker's offset is paired with its index. Sorting by offset lets the template be
    // copied in one pass whatever order the markers appear in. A marker the template lacks is
    // simply not filled.
    std::vector<std::pair<size_t, int>> places;
    for (int which = 0; which < 3; ++which)
        if (size_t at = templateText.find(markers[which]); at != std::string::npos) places.emplace_back(at, which);
    std::sort(places.begin(), places.end());
    size_t from = 0;
    for (const auto& [at, which] : places) {
        // A marker that starts inside text already replaced, such as one overlapping the previous
        // marker's closing '@', is skipped.
        if (at < from) continue;
        page.append(templateText, from, at - from);
        if (which == 0) page += packageJson(package);
        if (which == 1) appendMediaJson(page, package.media);
        // An empty title falls back to "Tamzo", so the page title is never blank.
        if (which == 2) page += escapeHtml(package.title.empty() ? "Tamzo" : package.title);
        from = at + std::strlen(markers[which]);
    }
    page.append(templateText, from, std::string::npos);
    return page;
}

int htmlCommand(const std::string& inputPath, const std::string& outputPath, std::ostream& err, PicturePolicy pictures) {
    // Checked first, so no input is read when the page cannot be built.
    if (kPageTemplateSize == 0)
        return fail(err, outputPath, "cette copie de tamzo-pack a ete construite sans la page web (Emscripten absent)",
                    kExitRefused);
    std::string file, problem;
    // Refuses an output path that names the input itself. The quiz branch later repeats the check
    // against its media.
    if (!outputsNameNoInput({{outputPath, "la page"}}, {{inputPath, "l'entree"}}, file, problem))
        return fail(err, file, problem, kExitFiles);
    PagePackage package;
    int code = endsWithExe(inputPath) ? packageFromExecutable(inputPath, package, err)
                                      : packageFromQuiz(inputPath, outputPath, package, err, pictures);
    if (code) return code;
    // These warnings are advisory: the page is still written with the silent clips.
    warnUnplayableClips(package.media, inputPath, err);
    if (!writeFileAtomically(fs::u8path(outputPath), buildPage(package), problem)) return fail(err, outputPath, problem, kExitFiles);
    return 0;
}
