/*
 * Runs the shared answer check against the page's plain arrays instead of dialog controls. It does
 * so through PageBoard, which the check reads and writes through. resetPlay sets the arrays up for
 * the loaded record. checkBox, spreadAnswer and restoreProgress all grade through a fresh board,
 * so each verdict changes words, hints, pictures and score at once. writeProgress turns the typed
 * texts back into CR LF lines.
 */
#include "web/page_state.h"

#include <cstdio>
#include <cstring>

#include "core/quiz/progress_lines.h"
#include "core/quiz/answer_box_numbers.h"
#include "core/ui/answer_flow.h"
#include "core/ui/answer_text.h"
#include "core/ui/locale_equal.h"
#include "core/ui/row_hiding.h"

namespace {

// In this mode every hint line starts shown.
constexpr int kModeWordCount = 5;

// The answer check's board over the page's arrays.
class PageBoard final : public AnswerBoard {
public:
    // Holds only a reference, so a board lives no longer than the checkBox call that makes it.
    explicit PageBoard(PageState& page) : page_(page) {}

    // A box out of range reads as empty text.
    void readTyped(int box, char (&text)[kTextSize]) override { copyText(text, kTextSize, boxText(page_.typed, box)); }
    void readWord(int box, char (&word)[kFeedbackWordLimit]) override {
        copyText(word, kFeedbackWordLimit, boxText(page_.word, box));
    }
    // Writes to boxes out of range are dropped.
    void writeWord(int box, const char* word) override {
        if (inRange(box)) copyText(page_.word[box], kPageWordSize, word);
    }
    // The hint line exists only above answer mode 1 (the page shows it only in grid quizzes).
    void showHint(int question, bool shown) override {
        if (page_.rec.answerMode > 1 && question >= 1 && question <= kMaxQuestions) page_.hintShown[question] = shown;
    }
    void showAnswerPicture(int question) override {
        if (question >= 1 && question <= kMaxQuestions) page_.answerPictureShown[question] = true;
    }
    bool hideFoundChecked() override { return page_.hideFound; }
    void showScore(const char* score, const char* code) override {
        copyText(page_.score, sizeof page_.score, score);
        copyText(page_.code, kTextSize, code);
    }
    // Reruns the hide or show pass with the current "Cacher" setting, so a newly found question is
    // hidden at once while it is on.
    void relayout() override { setHideFound(page_, page_.hideFound); }

private:
    bool inRange(int box) const { return box >= 1 && box <= answerBoxCount(page_.rec); }
    // Serves both the typed and the word arrays, whatever the size of their rows.
    template <size_t N>
    const char* boxText(const char (&texts)[kPageMaxBoxes + 1][N], int box) const {
        return inRange(box) ? texts[box] : "";
    }

    PageState& page_;
};

}  // namespace

void resetPlay(PageState& page) {
    std::memset(page.typed, 0, sizeof page.typed);
    for (auto& w : page.word) copyText(w, kPageWordSize, kWordEmpty);
    // Index 0 is cleared too, though questions are numbered from 1.
    for (int q = 0; q <= kMaxQuestions; ++q) {
        page.hintShown[q] = page.rec.answerMode == kModeWordCount;
        page.answerPictureShown[q] = false;
        page.rec.hideState[q] = 0;
    }
    // Walks the whole question list, so every question is unfound again.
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
    PageBoard board(page);
    return checkAnswerOn(page.rec, board, box, localeEqual);
}

void spreadAnswer(PageState& page, int box) {
    int boxes = answerBoxCount(page.rec);
    if (box < 1 || box > boxes) return;
    char own[kTextSize];
    // The text is copied first because the loop overwrites this box as well, which would otherwise
    // copy it onto itself.
    copyText(own, kTextSize, page.typed[box]);
    // Each overwritten box takes the focus in turn, so the box that had it is graded as it
    // loses it; the last one is graded when the focus comes back to the box of F1.
    int focused = box;
    for (int k = 1; k <= boxes; ++k) {
        // The word is read as the loop reaches the box, so a box made right by an earlier check in
        // this loop is skipped. With five boxes, F1 in box 3 and box 1 right, the boxes are graded
        // in the order 3, 2, 3, 4 and 5.
        if (std::strcmp(page.word[k], kWordRight) == 0) continue;
        copyText(page.typed[k], kTextSize, own);
        if (k != focused) {
            checkBox(page, focused);
            focused = k;
        }
    }
    if (focused != box) checkBox(page, focused);
}

void setHideFound(PageState& page, bool on) {
    // "Cacher" can only be on in quiz mode 1.
    page.hideFound = on && page.rec.mode == 1;
    // The row actions are discarded, since the page has no rows to move.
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
        // Each box is graded as soon as its text is set, so later boxes are graded with the
        // earlier verdicts in place.
        checkBox(page, k);
    }
}

size_t writeProgress(const PageState& page, char* out, size_t size) {
    size_t used = 0;
    int boxes = answerBoxCount(page.rec);
    for (int k = 1; k <= boxes; ++k) {
        size_t length = std::strlen(page.typed[k]);
        // Stops at the first text that does not fit whole with its CR LF. With room for 10 and
        // texts "abc" and "defgh", only "abc" plus CR LF is written, giving 5. No terminating zero
        // is added.
        if (used + length + 2 > size) break;
        std::memcpy(out + used, page.typed[k], length);
        used += length;
        out[used++] = '\r';
        out[used++] = '\n';
    }
    return used;
}
