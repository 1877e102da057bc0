// "Cacher" in the packed test picture quizzes (tests/e2e/quizzes): found questions lose their
// picture and hint line and their number, boxes and labels move up into the picture's place;
// a row of three found questions collapses and everything below moves up; unchecking puts
// every control back where it was. Played at the top of the panel and scrolled down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "picture_quiz.h"
#include "screen_check.h"

using namespace e2e;

namespace {

// The seven pictures of the test quizzes fill rows of these heights: 520 x 390, 300 x 200 and
// 100 x 50 are shown 195, 173 and 130 high; 333 x 1000, 200 x 200 and 1000 x 333 are 260, 260
// and 86 high; 45 x 50 alone is 260 high.
const int kRowHeights[] = {195, 260, 260};
const PanelColours kColours = {RGB(0x5A, 0x5F, 0x96), RGB(0, 0, 0)};
const char* const kColourNames[] = {"rouge", "vert", "bleu", "jaune", "violet", "orange", "rose"};
const char* const kNumbers[] = {"un", "deux", "trois", "quatre", "cinq", "six", "sept"};
constexpr int kQuestions = 7;

struct HidingCase {
    const char* quiz;  // the stem of tests/e2e/quizzes/<quiz>.exe
    int answers;       // per question
    int answerMode;
    int notches;       // wheel notches scrolled down before playing
};

std::string caseName(const ::testing::TestParamInfo<HidingCase>& info) {
    return std::string(info.param.quiz) + (info.param.notches ? "_scrolled" : "_top");
}

// The panel as the test expects it: the snapshot taken at the start, edited step by step, in
// the content's own coordinates. The content starts 5 + (195 + 260 + 260) + 3 x 70 = 930
// pixels high (3 x 150 more with hint lines, 1170). Where the panel is scrolled to is read
// from picture box 1, which hiding never moves: the focus, brought into view in every box
// the test answers, takes the view along; a collapse that makes the content shorter must not
// leave the view past the content's end.
class ExpectedPanel {
public:
    ExpectedPanel(const PanelSnapshot& start, const HidingCase& c, int visibleHeight)
        : snap_(start), case_(c), visible_(visibleHeight), startScroll_(100 * c.notches), content_(startHeight()) {
        for (auto& entry : snap_)
            if (entry.second.id == 156) captions_.push_back(entry.first);
        std::sort(captions_.begin(), captions_.end(),
                  [&](HWND a, HWND b) { return snap_.at(a).rect.top < snap_.at(b).rect.top; });
    }

    // The expected snapshot with the content moved by (dx, dy) since the start.
    PanelSnapshot snapshot(int dx, int dy) const {
        PanelSnapshot shown = snap_;
        for (auto& entry : shown) OffsetRect(&entry.second.rect, dx, dy);
        return shown;
    }
    // The vertical scroll position when the content has moved down by dy since the start.
    int scrollPosition(int dy) const { return startScroll_ - dy; }
    int lastScrollPosition() const { return content_ > visible_ ? content_ - visible_ : 0; }

    // A found question: picture and hint line hidden, the rest up by its row's height. The
    // answer captions stay: they move only with their whole row.
    void hideQuestion(int n) {
        int row = (n - 1) / 3;
        show(pictureBoxId(n), false);
        show(hintLineId(n), false);
        shift(numberLabelId(n), -kRowHeights[row]);
        for (int k : boxes(n)) {
            shift(answerBoxId(k), -kRowHeights[row]);
            shift(feedbackLabelId(k), -kRowHeights[row]);
        }
    }
    // Row `row` collapses: its captions go up with its boxes; every control of the later
    // questions moves up by its picture height, plus the hint line's 65 pixels when the quiz
    // has hint lines.
    void collapseRow(int row) {
        shiftCaptions(row, -kRowHeights[row]);
        int distance = kRowHeights[row] + (case_.answerMode > 1 ? 65 : 0);
        for (int n = 3 * row + 4; n <= kQuestions; ++n) {
            shift(pictureBoxId(n), -distance);
            shift(hintLineId(n), -distance);
            shift(numberLabelId(n), -distance);
            for (int k : boxes(n)) {
                shift(answerBoxId(k), -distance);
                shift(feedbackLabelId(k), -distance);
            }
        }
        for (int later = row + 1; 2 * later < static_cast<int>(captions_.size()); ++later) shiftCaptions(later, -distance);
        content_ -= distance;
    }
    // Everything back where it started.
    void restore(const PanelSnapshot& start) {
        snap_ = start;
        content_ = startHeight();
    }
    void show(int id, bool visible) {
        for (auto& entry : snap_)
            if (entry.second.id == id) entry.second.visible = visible;
    }

private:
    int startHeight() const { return 5 + 195 + 260 + 260 + 3 * (case_.answerMode > 1 ? 150 : 70); }
    std::vector<int> boxes(int n) const {
        if (case_.answers == 1) return {n};
        return {2 * n - 1, 2 * n};
    }
    void shift(int id, int dy) {
        for (auto& entry : snap_)
            if (entry.second.id == id) OffsetRect(&entry.second.rect, 0, dy);
    }
    // The two captions of a grid row (one id for all, two a row from the top).
    void shiftCaptions(int row, int dy) {
        for (size_t i = 2 * row; i < captions_.size() && i < 2 * row + 2u; ++i)
            OffsetRect(&snap_.at(captions_[i]).rect, 0, dy);
    }

    PanelSnapshot snap_;
    HidingCase case_;
    int visible_;
    int startScroll_;
    int content_;
    std::vector<HWND> captions_;
};

class Hiding : public ::testing::TestWithParam<HidingCase> {
protected:
    ::testing::AssertionResult solve(PictureQuiz& quiz, int n) {
        if (GetParam().answers == 1) return quiz.answer(n, kColourNames[n - 1]);
        ::testing::AssertionResult first = quiz.answer(2 * n - 1, kColourNames[n - 1]);
        return first ? quiz.answer(2 * n, kNumbers[n - 1]) : first;
    }
    PanelSnapshot now(PictureQuiz& quiz) {
        quiz.app().settle();
        return snapshotPanel(quiz.app().panel(Panel::Question));
    }
    // Every control where the expected panel has it, at whatever scroll position picture box 1
    // shows, which the view's end allows; the focused box and its label in view; and the
    // screen as the controls say.
    ::testing::AssertionResult matches(PictureQuiz& quiz, const ExpectedPanel& expected, const PanelSnapshot& start) {
        PanelSnapshot actual = now(quiz);
        HWND reference = quiz.control(pictureBoxId(1));
        int dx = actual[reference].rect.left - start.at(reference).rect.left;
        int dy = actual[reference].rect.top - start.at(reference).rect.top;
        ::testing::AssertionResult same = samePanel(expected.snapshot(dx, dy), actual);
        if (!same) return same;
        int position = expected.scrollPosition(dy);
        if (position < 0 || position > expected.lastScrollPosition())
            return ::testing::AssertionFailure() << "scrolled to " << position << ", past the content's end at "
                                                 << expected.lastScrollPosition();
        HWND focus = quiz.app().focus();
        if (GetDlgCtrlID(focus) > 4000 && GetDlgCtrlID(focus) < 5000 && !quiz.boxInView(GetDlgCtrlID(focus) - 4000))
            return ::testing::AssertionFailure() << "the focused box " << GetDlgCtrlID(focus) - 4000 << " is not in view";
        std::string faults = panelPaintFaults(quiz.app().panel(Panel::Question), kColours);
        if (!faults.empty()) {
            std::string shot = std::string(TAMZO_SCREENSHOTS) + "/hiding-fault-" + caseName({GetParam(), 0}) + ".png";
            screenshot(screenRect(quiz.app().mainWindow()), shot);
            return ::testing::AssertionFailure() << "painted otherwise (" << shot << "):" << faults;
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_P(Hiding, FoundQuestionsHideRowsCollapseAndUncheckingRestoresEveryRectangle) {
    const HidingCase& c = GetParam();
    std::string name = caseName({c, 0});
    PictureQuiz quiz(std::string(TAMZO_BUILD_DIR) + "/tests/e2e/quizzes/" + c.quiz + ".exe",
                     freshScratchDir("hiding-" + name, c.quiz));
    ASSERT_TRUE(quiz.open());
    if (c.notches) {
        ASSERT_EQ(quiz.wheelDown(c.notches), 100 * c.notches);
    }
    const bool hints = c.answerMode > 1;

    // The pictures of row 1 are as high as the row heights above say.
    const int firstRow[] = {195, 173, 130};
    for (int n = 1; n <= 3; ++n) {
        RECT r = rectInParent(quiz.control(pictureBoxId(n)));
        EXPECT_EQ(r.bottom - r.top, firstRow[n - 1]) << "picture " << n;
    }
    const PanelSnapshot start = now(quiz);
    for (int n = 1; n <= kQuestions; ++n) {
        ASSERT_TRUE(isVisible(quiz.control(pictureBoxId(n))));
        if (hints) {
            ASSERT_FALSE(isVisible(quiz.control(hintLineId(n))));
        }
    }

    ASSERT_TRUE(quiz.toggleCacher(true));
    EXPECT_TRUE(samePanel(start, now(quiz))) << "Cacher with nothing found";
    EXPECT_EQ(panelPaintFaults(quiz.app().panel(Panel::Question), kColours), "") << "at the start";

    const int visible = clientRect(quiz.app().panel(Panel::Question)).bottom;
    ExpectedPanel expected(start, c, visible);
    ASSERT_TRUE(solve(quiz, 2));
    expected.hideQuestion(2);
    EXPECT_TRUE(matches(quiz, expected, start)) << "question 2 found";

    ASSERT_TRUE(solve(quiz, 1));
    ASSERT_TRUE(solve(quiz, 3));
    expected.hideQuestion(1);
    expected.hideQuestion(3);
    expected.collapseRow(0);
    EXPECT_TRUE(matches(quiz, expected, start)) << "row 1 found";
    screenshot(screenRect(quiz.app().mainWindow()), std::string(TAMZO_SCREENSHOTS) + "/hiding-" + name + ".png");

    // Alone in the last row: hidden, never collapsed.
    ASSERT_TRUE(solve(quiz, 7));
    expected.hideQuestion(7);
    const ExpectedPanel hidden = expected;
    EXPECT_TRUE(matches(quiz, expected, start)) << "question 7 found";

    // Unchecked: every rectangle as at the start, the pictures back; the hint lines of the
    // found questions come back only where they show on solving (answer mode 2), not where
    // they wait for the end of the quiz (4 and 6).
    ASSERT_TRUE(quiz.toggleCacher(false));
    ExpectedPanel restored = expected;
    restored.restore(start);
    for (int n : {1, 2, 3, 7}) restored.show(hintLineId(n), c.answerMode == 2);
    EXPECT_TRUE(matches(quiz, restored, start)) << "Cacher unchecked";

    // Checked again, then the rest found: row 2 collapses too.
    ASSERT_TRUE(quiz.toggleCacher(true));
    EXPECT_TRUE(matches(quiz, hidden, start)) << "Cacher checked again";
    for (int n = 4; n <= 6; ++n) ASSERT_TRUE(solve(quiz, n));
    for (int n = 4; n <= 6; ++n) expected.hideQuestion(n);
    expected.collapseRow(1);
    EXPECT_TRUE(matches(quiz, expected, start)) << "everything found";
    EXPECT_EQ(quiz.score(), " 7 / 7");
    EXPECT_EQ(quiz.code(), "code 7");

    // Unchecked at the end: everything back, and every hint line shown: each was shown on
    // solving (mode 2) or the quiz is complete (modes 4 and 6).
    ASSERT_TRUE(quiz.toggleCacher(false));
    expected.restore(start);
    for (int n = 1; n <= kQuestions; ++n) expected.show(hintLineId(n), hints);
    EXPECT_TRUE(matches(quiz, expected, start)) << "Cacher unchecked at the end";
    quiz.closeNormally();
}

INSTANTIATE_TEST_SUITE_P(PictureQuizzes, Hiding,
                         ::testing::Values(HidingCase{"pictures_one", 1, 1, 0}, HidingCase{"pictures_one", 1, 1, 1},
                                           HidingCase{"pictures_two", 2, 0, 0}, HidingCase{"pictures_two", 2, 0, 1},
                                           HidingCase{"pictures_two_hints", 2, 2, 0},
                                           HidingCase{"pictures_two_hints", 2, 2, 1},
                                           HidingCase{"pictures_hints", 1, 2, 0},
                                           HidingCase{"pictures_hints", 1, 2, 1},
                                           HidingCase{"pictures_end4", 1, 4, 0},
                                           HidingCase{"pictures_end4", 1, 4, 1},
                                           HidingCase{"pictures_end6", 1, 6, 0},
                                           HidingCase{"pictures_end6", 1, 6, 1}),
                         caseName);

}  // namespace
