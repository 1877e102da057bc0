// The C functions that the page's JavaScript calls in the WebAssembly build of the core.
// Texts cross as zero-terminated Windows-1252 bytes in the module's memory; the page
// converts them at its edge. One quiz per page, so the state is one static record.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/media/jpeg_frame_size.h"
#include "core/media/picture_fit_size.h"
#include "core/media/png_image.h"
#include "core/quiz/link_block.h"
#include "core/quiz/package_sequence.h"
#include "core/quiz/answer_box_numbers.h"
#include "core/ui/answer_text.h"
#include "core/ui/link_target.h"
#include "core/ui/locale_equal.h"
#include "core/ui/word_count.h"
#include "web/page_state.h"
#include "web/png_rgba.h"
#include "web/progress_import.h"
#include "web/record_dump.h"

namespace {

// Made afresh, all zero, for every package loaded.
std::unique_ptr<PageState> page = std::make_unique<PageState>();
PackageLoadResult loadResult = kPackageLinkFailed;
std::string scratch;       // the text handed back by the last call that gives one
char linkOut[kTextSize];
char wordCount[32];
std::vector<char> progressOut;
int importLines = 0;      // lines of the file last checked for import

enum RecordText { kTitle, kAuthor, kExplanations, kAnswer1Label, kAnswer2Label, kLinkText, kFooterText };

const QuestionNode* nodeOf(int question) {
    if (question < 1 || question > questionCountOf(page->rec)) return nullptr;
    return questionAt(page->rec, question);
}

}  // namespace

extern "C" {

// Loads the package: the 70-byte link block and the two PATCH blocks as stored. Gives the
// loader's result (0 loaded; 1 link failed; 2 no question block, fallback quiz; 3 questions
// failed; 4 codes failed).
EMSCRIPTEN_KEEPALIVE int tz_load(const uint8_t* link, const uint8_t* questions, int questionsSize,
                                 const uint8_t* codes, int codesSize) {
    page = std::make_unique<PageState>();
    setRecordDefaults(page->rec);
    std::vector<uint8_t> q(questions, questions + (questionsSize > 0 ? questionsSize : 0));
    std::vector<uint8_t> c(codes, codes + (codesSize > 0 ? codesSize : 0));
    loadResult = loadPackageBlocks(page->rec, link, std::move(q), std::move(c));
    resetPlay(*page);
    return loadResult;
}

EMSCRIPTEN_KEEPALIVE const char* tz_load_message() {
    const char* text = packageLoadMessage(loadResult);
    return text ? text : "";
}

EMSCRIPTEN_KEEPALIVE int tz_mode() { return page->rec.mode; }
EMSCRIPTEN_KEEPALIVE int tz_question_count() { return questionCountOf(page->rec); }
EMSCRIPTEN_KEEPALIVE int tz_answers_per_question() { return answersPerQuestionOf(page->rec); }
EMSCRIPTEN_KEEPALIVE int tz_box_count() { return answerBoxCount(page->rec); }
EMSCRIPTEN_KEEPALIVE int tz_answer_mode() { return page->rec.answerMode; }
EMSCRIPTEN_KEEPALIVE int tz_back_colour() { return page->rec.backRed << 16 | page->rec.backGreen << 8 | page->rec.backBlue; }

EMSCRIPTEN_KEEPALIVE const char* tz_text(int which) {
    switch (which) {
    case kTitle: return page->rec.title;
    case kAuthor: return page->rec.author;
    case kExplanations: return page->rec.explanations;
    case kAnswer1Label: return page->rec.answer1Label;
    case kAnswer2Label: return page->rec.answer2Label;
    case kLinkText: return page->rec.linkText;
    case kFooterText: return page->rec.footerText;
    }
    return "";
}

EMSCRIPTEN_KEEPALIVE const char* tz_prompt(int question) {
    const QuestionNode* node = nodeOf(question);
    return node ? node->prompt : "";
}

EMSCRIPTEN_KEEPALIVE const char* tz_hint(int question) {
    const QuestionNode* node = nodeOf(question);
    if (!node) return "";
    if (page->rec.answerMode != 5) return node->hint;
    formatWordCount(node->answer1, wordCount, sizeof wordCount);
    return wordCount;
}

// The address the header's link may open, or the empty text when it is refused.
EMSCRIPTEN_KEEPALIVE const char* tz_link_target() {
    if (!linkTarget(page->rec.linkText, linkOut, sizeof linkOut)) linkOut[0] = 0;
    return linkOut;
}

// Play state.
EMSCRIPTEN_KEEPALIVE void tz_set_typed(int box, const char* text) { setTyped(*page, box, text); }
EMSCRIPTEN_KEEPALIVE const char* tz_typed(int box) {
    return box >= 1 && box <= answerBoxCount(page->rec) ? page->typed[box] : "";
}
EMSCRIPTEN_KEEPALIVE int tz_check(int box) { return checkBox(*page, box) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void tz_spread(int box) { spreadAnswer(*page, box); }
EMSCRIPTEN_KEEPALIVE const char* tz_word(int box) {
    return box >= 1 && box <= answerBoxCount(page->rec) ? page->word[box] : "";
}
EMSCRIPTEN_KEEPALIVE int tz_hint_shown(int question) {
    return question >= 1 && question <= kMaxQuestions && page->hintShown[question];
}
EMSCRIPTEN_KEEPALIVE int tz_answer_picture_shown(int question) {
    return question >= 1 && question <= kMaxQuestions && page->answerPictureShown[question];
}
EMSCRIPTEN_KEEPALIVE int tz_hidden(int question) { return questionHidden(*page, question) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void tz_set_hide_found(int on) { setHideFound(*page, on != 0); }
EMSCRIPTEN_KEEPALIVE int tz_completed() { return page->rec.completed; }
EMSCRIPTEN_KEEPALIVE const char* tz_score() { return page->score; }
EMSCRIPTEN_KEEPALIVE const char* tz_code() { return page->code; }

EMSCRIPTEN_KEEPALIVE void tz_restore_progress(const unsigned char* data, int size) {
    resetPlay(*page);
    restoreProgress(*page, data, size > 0 ? static_cast<size_t>(size) : 0);
}

// Clears the play state before the boxes are given their saved texts one by one.
EMSCRIPTEN_KEEPALIVE void tz_reset_play() { resetPlay(*page); }

// Whether a file may be imported as this quiz's progress (a ProgressImportResult); the
// number of its lines comes from tz_import_lines.
EMSCRIPTEN_KEEPALIVE int tz_check_import(const unsigned char* data, int size) {
    return checkProgressImport(data, size > 0 ? static_cast<size_t>(size) : 0, answerBoxCount(page->rec), importLines);
}
EMSCRIPTEN_KEEPALIVE int tz_import_lines() { return importLines; }

// The progress file's bytes; its length comes from tz_progress_size.
EMSCRIPTEN_KEEPALIVE const char* tz_progress() {
    progressOut.assign(static_cast<size_t>(kPageMaxBoxes) * (kTextSize + 2), 0);
    size_t used = writeProgress(*page, progressOut.data(), progressOut.size());
    progressOut.resize(used);
    progressOut.push_back(0);
    return progressOut.data();
}
EMSCRIPTEN_KEEPALIVE int tz_progress_size() { return progressOut.empty() ? 0 : static_cast<int>(progressOut.size() - 1); }

// Grading alone, for the parity tests: the word for a typed text against an expected one.
EMSCRIPTEN_KEEPALIVE const char* tz_grade(const char* expected, const char* typed) {
    return gradeAnswer(expected, typed, localeEqual).word;
}

EMSCRIPTEN_KEEPALIVE const char* tz_record_dump() {
    scratch = dumpQuizRecord(page->rec, loadResult);
    return scratch.c_str();
}

// The size a picture takes in its box, as width << 16 | height.
EMSCRIPTEN_KEEPALIVE int tz_fit(int width, int height, int boxWidth, int boxHeight) {
    PictureSize size = fitPictureSize(width, height, boxWidth, boxHeight);
    return size.width << 16 | size.height;
}

// The size a picture file declares (a PNG's header, a JPEG's frame header) without decoding
// it, through the two pointers; 0 x 0 when the bytes given do not reach it.
EMSCRIPTEN_KEEPALIVE void tz_picture_size(const uint8_t* data, int size, int* width, int* height);

// Decodes a PNG file into RGBA pixels (malloc'ed, width x height x 4, the caller frees them),
// or null. The width and height come back through the two pointers.
EMSCRIPTEN_KEEPALIVE uint8_t* tz_png_rgba(const uint8_t* data, int size, int* width, int* height);

}  // extern "C"

uint8_t* tz_png_rgba(const uint8_t* data, int size, int* width, int* height) {
    std::vector<uint8_t> rgba;
    uint32_t w = 0, h = 0;
    if (size <= 0 || !decodePngToRgba(data, static_cast<uint32_t>(size), rgba, w, h)) return nullptr;
    uint8_t* out = static_cast<uint8_t*>(std::malloc(rgba.size()));
    if (!out) return nullptr;
    std::memcpy(out, rgba.data(), rgba.size());
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return out;
}

void tz_picture_size(const uint8_t* data, int size, int* width, int* height) {
    *width = 0;
    *height = 0;
    if (!data || size <= 0) return;
    constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // A PNG's IHDR chunk comes first: width and height, big-endian, at bytes 16 and 20.
    if (size >= 24 && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0) {
        auto be32 = [data](int at) {
            return static_cast<uint32_t>(data[at]) << 24 | static_cast<uint32_t>(data[at + 1]) << 16 |
                   static_cast<uint32_t>(data[at + 2]) << 8 | data[at + 3];
        };
        const uint32_t w = be32(16), h = be32(20);
        if (w > 0 && h > 0 && w <= 0x7fffffff && h <= 0x7fffffff) {
            *width = static_cast<int>(w);
            *height = static_cast<int>(h);
        }
        return;
    }
    const PictureSize jpeg = jpegFrameSize(data, static_cast<size_t>(size));
    *width = jpeg.width;
    *height = jpeg.height;
}
