// The focus kept in view, driven with real keys and clicks: whichever way an answer box gets
// the focus (Tab, Shift+Tab, a click, F1 spreading, the window restored), the panel scrolls
// just enough to show the box and its feedback label. No key but Tab moves the focus: Up and
// Down are the box's own, Page Up and Page Down turn the panel a page, to its very end and
// back to its very start. The 96-question text quiz and the two-answer picture grid.
#include <gtest/gtest.h>

#include <string>

#include "picture_quiz.h"
#include "screen_check.h"

using namespace e2e;

namespace {

const std::string kQuizzes = std::string(TAMZO_BUILD_DIR) + "/tests/e2e/quizzes/";
const PanelColours kColours = {RGB(0x5A, 0x5F, 0x96), RGB(0, 0, 0)};

int focusedBox(PictureQuiz& quiz) {
    int id = GetDlgCtrlID(quiz.app().focus());
    return id > 4000 && id < 5000 ? id - 4000 : 0;
}

// The focus is in box k (none: any box), and that box and its label are wholly in view.
::testing::AssertionResult focusInView(PictureQuiz& quiz, int k = 0) {
    int focused = 0;
    // Every box the focus was seen in while waiting, for the message when it fails.
    std::string seen;
    // The program may still be handling the key or click, and a busy machine may keep it
    // waiting a while: wait for the whole condition.
    waitUntil([&] {
        int now = focusedBox(quiz);
        if (seen.empty() || now != focused) seen += " " + std::to_string(now);
        focused = now;
        return (focused == k || (k == 0 && focused)) && quiz.boxInView(focused);
    }, 10000);
    if (k && focused != k)
        return ::testing::AssertionFailure() << "the focus is in box " << focused << ", not " << k << " (seen in"
                                             << seen << ")";
    if (!focused) return ::testing::AssertionFailure() << "the focus is in no answer box (seen in" << seen << ")";
    if (!quiz.boxInView(focused)) {
        HWND panel = quiz.app().panel(Panel::Question);
        RECT view = clientRect(panel);
        MapWindowPoints(panel, HWND_DESKTOP, reinterpret_cast<POINT*>(&view), 2);
        RECT box = screenRect(quiz.control(answerBoxId(focused)));
        RECT label = screenRect(quiz.control(feedbackLabelId(focused)));
        return ::testing::AssertionFailure() << "box " << focused << " (" << box.left << ", " << box.top << " to "
                                             << label.right << ", " << label.bottom << ") is not wholly in view ("
                                             << view.left << ", " << view.top << " to " << view.right << ", "
                                             << view.bottom << "; the focus was seen in" << seen << ")";
    }
    return ::testing::AssertionSuccess();
}

void shiftTab(QuizApp& app) {
    app.keyDown(VK_SHIFT);
    app.key(VK_TAB);
    app.keyUp(VK_SHIFT);
}

int screenTop(HWND control) { return screenRect(control).top; }

// Clicks the middle of the part of the control that shows in the panel.
void clickShownPart(PictureQuiz& quiz, HWND control) {
    HWND panel = quiz.app().panel(Panel::Question);
    RECT view = clientRect(panel), shown, r = screenRect(control);
    MapWindowPoints(panel, HWND_DESKTOP, reinterpret_cast<POINT*>(&view), 2);
    IntersectRect(&shown, &r, &view);
    quiz.app().clickAt((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
}

TEST(FocusInView, TextQuizTabArrowsPagesClickF1AndRestore) {
    PictureQuiz quiz(kQuizzes + "text_long.exe", freshScratchDir("focus-text", "text_long"));
    ASSERT_TRUE(quiz.open());
    QuizApp& app = quiz.app();
    HWND panel = app.panel(Panel::Question);

    // A click in box 1: it sticks out by a few pixels on the right of an 800-pixel window, its
    // feedback label by more. The view moves only as far as the box needs: the question
    // numbers stay in sight.
    ASSERT_FALSE(quiz.boxInView(1));
    // (Right after start a click may reach the program before its window is ready for it.)
    for (int clicks = 0; clicks < 3 && !quiz.boxInView(1); ++clicks) {
        app.click(quiz.control(answerBoxId(1)));
        waitUntil([&] { return quiz.boxInView(1); }, 1000);
    }
    EXPECT_TRUE(focusInView(quiz, 1)) << "click";
    RECT view = clientRect(panel);
    MapWindowPoints(panel, HWND_DESKTOP, reinterpret_cast<POINT*>(&view), 2);
    EXPECT_GE(screenRect(quiz.control(2000)).left, view.left) << "the question numbers went out of view";

    // Tab down past the rows in view and Shift+Tab back: the panel follows every step.
    for (int k = 2; k <= 30; ++k) {
        app.key(VK_TAB);
        ASSERT_TRUE(focusInView(quiz, k)) << "Tab";
    }
    for (int k = 29; k >= 25; --k) {
        shiftTab(app);
        ASSERT_TRUE(focusInView(quiz, k)) << "Shift+Tab";
    }
    // Up and Down are the box's own: they move the caret (in a single-line box, as Left and
    // Right do), the focus stays and the panel does not move.
    HWND reference = quiz.control(answerBoxId(1));
    const int before = screenTop(reference);
    app.type("abc");
    app.key(VK_UP);
    app.type("X");
    app.key(VK_DOWN);
    app.type("Y");
    EXPECT_TRUE(waitUntil([&] { return windowText(quiz.control(answerBoxId(25))) == "abXcY"; }, 5000))
        << windowText(quiz.control(answerBoxId(25)));
    EXPECT_TRUE(focusInView(quiz, 25)) << "Up and Down";
    EXPECT_EQ(screenTop(reference), before) << "Up and Down";

    // Page Down turns a page (the visible height less one), down to the very end; Page Up back
    // to the very start. The focus stays in box 25 throughout and its text is kept.
    HWND panel25 = quiz.control(answerBoxId(25));
    const int page = clientRect(panel).bottom - 1;
    HWND lastBox = quiz.control(answerBoxId(96));
    app.key(VK_NEXT);
    EXPECT_TRUE(waitUntil([&] { return screenTop(reference) == before - page; }, 3000)) << "Page Down";
    // The content ends 5 pixels below the last row.
    for (int presses = 0; presses < 10 && screenRect(lastBox).bottom + 5 != view.bottom; ++presses) {
        int top = screenTop(reference);
        app.key(VK_NEXT);
        waitUntil([&] { return screenTop(reference) != top; }, 3000);
    }
    EXPECT_EQ(screenRect(lastBox).bottom + 5, view.bottom) << "Page Down to the end";
    EXPECT_EQ(app.focus(), panel25) << "Page Down";
    // Row 1 starts 5 pixels below the content's top.
    for (int presses = 0; presses < 10 && screenTop(reference) != view.top + 5; ++presses) {
        int top = screenTop(reference);
        app.key(VK_PRIOR);
        waitUntil([&] { return screenTop(reference) != top; }, 3000);
    }
    EXPECT_EQ(screenTop(reference), view.top + 5) << "Page Up to the start";
    EXPECT_EQ(app.focus(), panel25) << "Page Up";
    EXPECT_EQ(windowText(panel25), "abXcY");
    EXPECT_EQ(panelPaintFaults(panel, kColours), "") << "after the pages";

    // Typing into the focused box, now out of view, brings it back first.
    ASSERT_FALSE(quiz.boxInView(25));
    app.type("z");
    EXPECT_TRUE(focusInView(quiz, 25)) << "typed";
    EXPECT_TRUE(waitUntil([&] { return windowText(panel25) == "abXcYz"; }, 5000)) << windowText(panel25);

    // A smaller window brings the box being typed in back into view.
    RECT frame = screenRect(app.mainWindow());
    SetWindowPos(app.mainWindow(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top - 200,
                 SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(focusInView(quiz, 25)) << "shrunk";
    SetWindowPos(app.mainWindow(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    app.settle();
    view = clientRect(panel);
    MapWindowPoints(panel, HWND_DESKTOP, reinterpret_cast<POINT*>(&view), 2);

    // Wheeled away, then the window minimised and restored: the focus comes back to its box
    // and the view stays where the player left it.
    int box = focusedBox(quiz);
    app.pointAt(panel);
    app.wheel(-10);
    // The notches become scroll requests the panel posts itself: wait until they are done.
    int last = screenTop(reference);
    waitUntil([&] {
        Sleep(200);
        int now = screenTop(reference);
        bool still = now == last && now < before - 500;
        last = now;
        return still;
    }, 5000);
    EXPECT_FALSE(quiz.boxInView(box)) << "the wheel";
    SendMessageA(app.mainWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(waitUntil([&] { return IsIconic(app.mainWindow()) != 0; }));
    SendMessageA(app.mainWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(waitUntil([&] { return !IsIconic(app.mainWindow()); }));
    EXPECT_TRUE(waitUntil([&] { return focusedBox(quiz) == box; }, 5000)) << "restored";
    app.settle();
    EXPECT_EQ(screenTop(reference), last) << "restored";
    EXPECT_FALSE(quiz.boxInView(box)) << "restored";

    // F1 in box 96 writes its text into every other box, each given the focus in turn; the
    // focus ends in box 96, in view, and the panel stays where it was rather than racing
    // through every row on the way.
    for (int pages = 0; pages < 10 && !quiz.boxInView(96); ++pages) {
        int top = screenTop(reference);
        app.key(VK_NEXT);
        waitUntil([&] { return screenTop(reference) != top; }, 3000);
    }
    clickShownPart(quiz, lastBox);
    ASSERT_TRUE(focusInView(quiz, 96)) << "click on the last box";
    ASSERT_TRUE(quiz.answer(96, "mot 96"));
    int lastPage = screenTop(reference);
    app.key(VK_F1);
    EXPECT_TRUE(waitUntil([&] { return windowText(quiz.control(answerBoxId(1))) == "mot 96"; }, 10000));
    EXPECT_TRUE(focusInView(quiz, 96)) << "F1";
    EXPECT_EQ(screenTop(reference), lastPage) << "F1";
    EXPECT_EQ(panelPaintFaults(panel, kColours), "") << "after F1";
    quiz.closeNormally();
}

// Two answers a question, three questions a grid row: Up and Down leave the focus in its box;
// Tab goes through the question's second line to the next question.
TEST(FocusInView, TwoAnswerGridArrowsStayInTheBox) {
    PictureQuiz quiz(kQuizzes + "pictures_two.exe", freshScratchDir("focus-grid", "pictures_two"));
    ASSERT_TRUE(quiz.open());
    QuizApp& app = quiz.app();
    // Question 3's first box, in the third column, sticks out on the right.
    ASSERT_FALSE(quiz.boxInView(5));
    clickShownPart(quiz, quiz.control(answerBoxId(5)));
    EXPECT_TRUE(focusInView(quiz, 5)) << "click";
    struct Step {
        WORD key;
        int box;
    } steps[] = {{VK_DOWN, 5}, {VK_DOWN, 5}, {VK_UP, 5}, {VK_TAB, 6}, {VK_DOWN, 6}, {VK_UP, 6}, {VK_TAB, 7}};
    for (const Step& s : steps) {
        app.key(s.key);
        EXPECT_TRUE(focusInView(quiz, s.box)) << "key " << s.key;
    }
    EXPECT_EQ(panelPaintFaults(app.panel(Panel::Question), kColours), "");
    quiz.closeNormally();
}

}  // namespace
