#include "web/page_state.h"

#include <cstdio>
#include <cstring>

#include "quiz/progress_lines.h"
#include "ui/answer_box_numbers.h"
#include "ui/answer_text.h"
#include "ui/row_hiding.h"

namespace {

constexpr int kModePicturesOnSolve = 1;
constexpr int kModeHintOnSolve = 2;
constexpr int kModeHintAndPictureOnSolve = 3;
constexpr int kModeHintsOnCompletion = 4;
constexpr int kModeWordCount = 5;
constexpr int kModePictureOnSolveHintsOnCompletion = 6;
constexpr char kNoCode[] = "      ";

bool reads(const PageState& page, int box, const char* text) { return std::strcmp(page.word[box], text) == 0; }

const char* expectedAnswer(const QuestionNode& node, int answer) { return answer == 1 ? node.answer1 : node.answer2; }

bool completionTestApplies(const QuizRecord& rec) {
    return rec.answerMode == kModeHintsOnCompletion || rec.answerMode == kModePictureOnSolveHintsOnCompletion;
}

void setHint(PageState& page, int question, bool shown) {
    // The hint line exists only above answer mode 1; the word count of mode 5 never hides.
    if (page.rec.answerMode > 1) page.hintShown[question] = shown;
}

void runCompletionTest(PageState& page) {
    if (page.rec.completed == 1) return;
    int boxes = answerBoxCount(page.rec);
    for (int k = 1; k <= boxes; ++k)
        if (!reads(page, k, kWordRight)) return;
    page.rec.completed = 1;
    if (page.hideFound) return;
    for (int q = 1; q <= questionCountOf(page.rec); ++q) setHint(page, q, true);
}

// The player recounts from the labels, then lays the rows out again (Cacher).
void updateScore(PageState& page) {
    int perQuestion = answersPerQuestionOf(page.rec);
    int questions = questionCountOf(page.rec);
    int solved = 0;
    for (int q = 1; q <= questions; ++q) {
        bool all = true;
        for (int b = 1; b <= perQuestion && all; ++b) all = reads(page, (q - 1) * perQuestion + b, kWordRight);
        if (all) ++solved;
    }
    std::snprintf(page.score, sizeof page.score, " %d / %d", solved, page.rec.questionCount);
    copyText(page.code, kTextSize, solved >= 1 ? page.rec.codes[solved - 1] : kNoCode);
    setHideFound(page, page.hideFound);
}

bool questionSolvedByTexts(const PageState& page, const QuestionNode& node, int question) {
    int perQuestion = answersPerQuestionOf(page.rec);
    for (int b = 1; b <= perQuestion; ++b)
        if (!answerMatches(expectedAnswer(node, b), page.typed[(question - 1) * perQuestion + b], bytesEqual))
            return false;
    return true;
}

void revealSolvedQuestion(PageState& page, int question) {
    switch (page.rec.answerMode) {
    case kModePicturesOnSolve:
    case kModePictureOnSolveHintsOnCompletion:
        page.answerPictureShown[question] = true;
        break;
    case kModeHintOnSolve:
        setHint(page, question, true);
        break;
    case kModeHintAndPictureOnSolve:
        setHint(page, question, true);
        page.answerPictureShown[question] = true;
        break;
    }
}

}  // namespace

void resetPlay(PageState& page) {
    std::memset(page.typed, 0, sizeof page.typed);
    for (auto& w : page.word) copyText(w, kPageWordSize, kWordEmpty);
    for (int q = 0; q <= kMaxQuestions; ++q) {
        page.hintShown[q] = page.rec.answerMode == kModeWordCount;
        page.answerPictureShown[q] = false;
        page.rec.hideState[q] = 0;
    }
    for (QuestionNode* n = page.rec.firstQuestion; n; n = n->next) n->found = 0;
    page.rec.completed = 0;
    page.hideFound = false;
    std::snprintf(page.score, sizeof page.score, " 0 / %d", page.rec.questionCount);
    page.code[0] = 0;
}

void setTyped(PageState& page, int box, const char* text) {
    if (box < 1 || box > answerBoxCount(page.rec)) return;
    copyText(page.typed[box], kTextSize, text);
}

bool checkBox(PageState& page, int box) {
    if (box < 1 || box > answerBoxCount(page.rec)) return false;
    int perQuestion = answersPerQuestionOf(page.rec);
    int question = questionOfBox(box, perQuestion);
    QuestionNode* node = questionAt(page.rec, question);
    if (!node) return false;

    Verdict verdict = gradeAnswer(expectedAnswer(*node, answerOfBox(box, perQuestion)), page.typed[box], bytesEqual);
    if (verdict.exactLong) node->found = 1;
    if (reads(page, box, verdict.word)) return false;

    copyText(page.word[box], kPageWordSize, verdict.word);
    if (std::strcmp(verdict.word, kWordRight) == 0) {
        if (questionSolvedByTexts(page, *node, question)) {
            node->found = 1;
            revealSolvedQuestion(page, question);
        }
    } else {
        if (page.rec.answerMode != kModeWordCount) setHint(page, question, false);
        page.rec.completed = 0;
    }
    if (completionTestApplies(page.rec)) runCompletionTest(page);
    updateScore(page);
    return true;
}

void spreadAnswer(PageState& page, int box) {
    int boxes = answerBoxCount(page.rec);
    if (box < 1 || box > boxes) return;
    char own[kTextSize];
    copyText(own, kTextSize, page.typed[box]);
    // Each overwritten box takes the focus in turn, so the box that had it is graded as it
    // loses it; the last one is graded when the focus comes back to the box of F1.
    int focused = box;
    for (int k = 1; k <= boxes; ++k) {
        if (reads(page, k, kWordRight)) continue;
        copyText(page.typed[k], kTextSize, own);
        if (k != focused) {
            checkBox(page, focused);
            focused = k;
        }
    }
    if (focused != box) checkBox(page, focused);
}

void setHideFound(PageState& page, bool on) {
    page.hideFound = on && page.rec.mode == 1;
    auto ignore = [](const RowAction&) {};
    if (page.hideFound) runHidePass(page.rec, ignore);
    else runShowPass(page.rec, ignore);
}

bool questionHidden(const PageState& page, int question) {
    return question >= 1 && question <= kMaxQuestions && page.rec.hideState[question] != 0;
}

void restoreProgress(PageState& page, const unsigned char* data, size_t size) {
    ProgressReader reader{data, size, 0};
    int boxes = answerBoxCount(page.rec);
    for (int k = 1; k <= boxes; ++k) {
        char line[kProgressLineSize];
        nextProgressLine(reader, line);
        setTyped(page, k, line);
        checkBox(page, k);
    }
}

size_t writeProgress(const PageState& page, char* out, size_t size) {
    size_t used = 0;
    int boxes = answerBoxCount(page.rec);
    for (int k = 1; k <= boxes; ++k) {
        size_t length = std::strlen(page.typed[k]);
        if (used + length + 2 > size) break;
        std::memcpy(out + used, page.typed[k], length);
        used += length;
        out[used++] = '\r';
        out[used++] = '\n';
    }
    return used;
}
