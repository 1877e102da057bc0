// Playing a real question panel in-process: the consequences of a changed verdict, the keys
// of the answer boxes, F1 spreading, and answers saved and restored through the progress file.
#include <windows.h>

#include "player/quiz/progress_file.h"
#include "tests/win32/panel_fixture.h"
#include "core/ui/answer_text.h"

namespace {

constexpr char kProgressName[] = "answer_play_test.txt";

using AnswerPlayTest = PanelFixture;

TEST_F(AnswerPlayTest, ChangedVerdictUpdatesFoundScoreAndCode) {
    setQuiz(0, 1, 0, {"Paris", "Rome", "Berlin"});
    createPanel();
    // Empty boxes stay "?": no verdict changed, so the header keeps its own text.
    EXPECT_EQ(headerText(32), " 0 / 0");

    type(2, " rome ");
    EXPECT_EQ(word(2), "BRAVO");
    EXPECT_EQ(questionAt(*rec, 2)->found, 1);
    EXPECT_EQ(headerText(32), " 1 / 3");
    EXPECT_EQ(headerText(30), "CODE1");  // the code follows the count, not the question

    type(3, "BERLIN");
    EXPECT_EQ(headerText(32), " 2 / 3");
    EXPECT_EQ(headerText(30), "CODE2");

    // An unchanged word rewrites nothing and recounts nothing.
    type(1, "PARIX");
    EXPECT_EQ(word(1), "Quasiment");
    SetDlgItemTextA(header, 32, "untouched");
    type(1, "PARIZ");
    EXPECT_EQ(headerText(32), "untouched");

    // Clearing a right box lowers the score; found stays.
    type(2, "");
    EXPECT_EQ(word(2), "?");
    EXPECT_EQ(headerText(32), " 1 / 3");
    EXPECT_EQ(questionAt(*rec, 2)->found, 1);
    type(3, "");
    EXPECT_EQ(headerText(32), " 0 / 3");
    EXPECT_EQ(headerText(30), "      ");
}

TEST_F(AnswerPlayTest, HintLinesPerAnswerMode) {
    struct Case {
        int answerMode;
        bool shownWhenSolved;
        bool shownAfterWrong;
    } cases[] = {{2, true, false}, {3, true, false}, {4, false, false}, {5, true, true}, {6, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answerMode);
        rec->clear();
        setQuiz(1, 1, c.answerMode, {"Paris", "Rome"});
        createPanel();
        type(1, "Paris");
        EXPECT_EQ(IsWindowVisible(item(8001)) != 0, c.shownWhenSolved);
        EXPECT_EQ(IsWindowVisible(item(8002)) != 0, c.answerMode == 5);
        type(1, "Lyon");
        EXPECT_EQ(IsWindowVisible(item(8001)) != 0, c.shownAfterWrong);
        DestroyWindow(panel);
        panel = nullptr;
    }
}

TEST_F(AnswerPlayTest, CompletionShowsEveryHintUnlessCacherIsChecked) {
    for (bool cacher : {false, true}) {
        SCOPED_TRACE(cacher);
        rec->clear();
        rec->completed = 0;
        setQuiz(1, 1, 4, {"Paris", "Rome"});
        HWND box = nullptr;
        if (cacher) {
            addCacher(true);
            box = GetDlgItem(header, 33);
        }
        createPanel();
        type(1, "Paris");
        EXPECT_EQ(rec->completed, 0);
        EXPECT_FALSE(IsWindowVisible(item(8001)));
        type(2, "Rome");
        EXPECT_EQ(rec->completed, 1);
        EXPECT_EQ(IsWindowVisible(item(8001)) != 0, !cacher);
        EXPECT_EQ(IsWindowVisible(item(8002)) != 0, !cacher);
        // A later wrong answer withdraws the completion.
        type(2, "Lyon");
        EXPECT_EQ(rec->completed, 0);
        EXPECT_FALSE(IsWindowVisible(item(8002)));
        DestroyWindow(panel);
        panel = nullptr;
        if (box) DestroyWindow(box);
    }
}

TEST_F(AnswerPlayTest, TwoAnswersCountOnlyWhenBothAreRight) {
    setQuiz(1, 2, 0, {"Hugo", "Zola"});
    createPanel();
    type(3, "zola");  // question 2, first answer
    EXPECT_EQ(word(3), "BRAVO");
    EXPECT_EQ(questionAt(*rec, 2)->found, 1);  // a long exact answer marks found at once
    EXPECT_EQ(headerText(32), " 0 / 2");
    type(4, "B2");
    EXPECT_EQ(word(4), "BRAVO");
    EXPECT_EQ(headerText(32), " 1 / 2");
    type(1, "B1");  // the second answer in the first box is wrong
    EXPECT_EQ(word(1), "FAUX");
}

TEST_F(AnswerPlayTest, TwoAnswerTextQuizGradesEachBoxAgainstItsOwnQuestion) {
    writeWholeFile(kProgressName, "Paris\r\nB1\r\nrome\r\nfaux\r\n");
    setQuiz(0, 2, 0, {"Paris", "Rome"});
    createPanel();
    const char* texts[] = {"Paris", "B1", "rome", "faux"};
    const char* words[] = {"BRAVO", "BRAVO", "BRAVO", "FAUX"};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(text(4000 + k), texts[k - 1]) << k;
        EXPECT_EQ(word(k), words[k - 1]) << k;
    }
    EXPECT_EQ(headerText(32), " 1 / 2");

    SetDlgItemTextA(panel, 4004, "B2");
    saveProgress(*rec);
    EXPECT_EQ(readWholeFile(kProgressName), "Paris\r\nB1\r\nrome\r\nB2\r\n");
}

TEST_F(AnswerPlayTest, SavedAnswersAreRestoredAndGradedAtStart) {
    std::string seventy = "Paris" + std::string(65, 'x');
    writeWholeFile(kProgressName, "Paris\r\n" + seventy + "\r\nBerlin");
    setQuiz(0, 1, 0, {"Paris", "Rome", "Berlin", "Madrid"});
    createPanel();
    EXPECT_EQ(text(4001), "Paris");
    EXPECT_EQ(text(4002), seventy.substr(0, 64));
    EXPECT_EQ(text(4003), "Berlin");
    EXPECT_EQ(text(4004), "");
    EXPECT_EQ(word(1), "BRAVO");
    EXPECT_EQ(word(3), "BRAVO");
    EXPECT_EQ(word(4), "?");
    EXPECT_EQ(headerText(32), " 2 / 4");
    EXPECT_EQ(headerText(30), "CODE2");
}

TEST_F(AnswerPlayTest, EnterGradesOnReleaseAndIsNeverInserted) {
    setQuiz(0, 1, 0, {"Paris"});
    createPanel();
    HWND box = item(4001);
    SetWindowTextA(box, "paris");
    SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(word(1), "?");
    EXPECT_EQ(SendMessageA(box, WM_CHAR, '\r', 0), 0);
    EXPECT_EQ(SendMessageA(box, WM_CHAR, '\t', 0), 0);
    EXPECT_EQ(text(box), "paris");
    EXPECT_EQ(SendMessageA(box, WM_KEYUP, VK_RETURN, 0), 1);
    EXPECT_EQ(word(1), "BRAVO");

    SetWindowTextA(box, "lyon");
    SendMessageA(box, WM_SYSKEYDOWN, VK_RETURN, 0x20000000);
    EXPECT_EQ(word(1), "FAUX");
}

TEST_F(AnswerPlayTest, FocusSelectsTheTextAndLosingItGrades) {
    setQuiz(0, 1, 0, {"Paris", "Rome"});
    createPanel();
    // The dialog gave the first box the focus when it was made.
    SetFocus(item(4002));
    SetWindowTextA(item(4001), "Paris");
    SetFocus(item(4001));
    ASSERT_EQ(GetFocus(), item(4001));
    DWORD start = 0, end = 0;
    SendMessageA(item(4001), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
    SetFocus(item(4002));
    EXPECT_EQ(word(1), "BRAVO");
}

// The focus is always in view: a box that gets it scrolls the panel just enough to show the box
// (with its feedback label's height; sideways never past the row's number). No key moves the
// focus: Up and Down are the box's own, Page Up and Page Down turn the panel a page, to its
// very end and back to its very start.
TEST_F(AnswerPlayTest, TheFocusedBoxStaysInViewAndKeysLeaveTheFocusAlone) {
    std::vector<const char*> answers(80, "Paris");
    setQuiz(0, 1, 0, answers);
    createPanel();
    const int page = static_cast<int>(scrollInfo(SB_VERT).nPage);
    const RECT view = {0, 0, static_cast<LONG>(scrollInfo(SB_HORZ).nPage) + 1, page + 1};
    auto inView = [&](int k) {
        RECT box = rectOf(4000 + k), label = rectOf(5000 + k);
        return box.left >= view.left && box.right <= view.right && box.top >= view.top && label.top >= view.top &&
               box.bottom <= view.bottom && label.bottom <= view.bottom;
    };
    auto bottomOf = [](int k) { return 5 + 25 * (k - 1) + 20; };  // rows 25 apart, 20 high
    const int end = 5 + 25 * 80 - (page + 1);                       // the content's last page
    ASSERT_FALSE(inView(1)) << "the box of the text quiz's first row is not wholly in view at the start";
    struct Step {
        const char* what;
        int box;       // box given the focus with SetFocus, or 0
        WPARAM key;    // key pressed and released in the focused box, or 0
        int focused;   // the box that has the focus afterwards
        int position;  // the vertical scroll position afterwards
    } steps[] = {
        {"focus to box 2", 2, 0, 2, 0},
        {"Up", 0, VK_UP, 2, 0},
        {"Down", 0, VK_DOWN, 2, 0},
        {"focus to box 40, below the view", 40, 0, 40, bottomOf(40) - (page + 1)},
        {"Down below the view", 0, VK_DOWN, 40, bottomOf(40) - (page + 1)},
        {"focus back to box 3, above the view", 3, 0, 3, 55},
        {"Page Down", 0, VK_NEXT, 3, 55 + page},
        {"Page Up", 0, VK_PRIOR, 3, 55},
        {"Page Up to the start", 0, VK_PRIOR, 3, 0},
        {"Page Down", 0, VK_NEXT, 3, page},
        {"Page Down", 0, VK_NEXT, 3, 2 * page},
        {"Page Down", 0, VK_NEXT, 3, 3 * page},
        {"Page Down to the end", 0, VK_NEXT, 3, end},
        {"Page Down at the end", 0, VK_NEXT, 3, end},
        {"focus to the last box", 80, 0, 80, end},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.box) SetFocus(item(4000 + s.box));
        if (s.key) {
            SendMessageA(GetFocus(), WM_KEYDOWN, s.key, 0);
            SendMessageA(GetFocus(), WM_KEYUP, s.key, 0);
        }
        EXPECT_EQ(GetDlgCtrlID(GetFocus()) - 4000, s.focused);
        if (s.box) {
            EXPECT_TRUE(inView(s.focused)) << "box " << s.focused;
            EXPECT_GE(rectOf(2000).left, 0) << "the row's number left the view";
        }
        EXPECT_EQ(scrollInfo(SB_VERT).nPos, s.position);
    }
}

TEST_F(AnswerPlayTest, F1SpreadsIntoEveryBoxNotYetRight) {
    setQuiz(0, 1, 0, {"PARIS", "Rome", "Berlin", "Madrid", "Oslo"});
    createPanel();
    type(1, "paris");
    type(3, "Berlin");
    type(4, "Madrid");
    SetDlgItemTextA(panel, 4002, "ancienne");
    SetFocus(item(1 + 4000));
    ASSERT_EQ(GetFocus(), item(4001));

    SendMessageA(item(4001), WM_KEYUP, VK_F1, 0);
    EXPECT_EQ(GetFocus(), item(4001));
    const char* texts[] = {"paris", "paris", "Berlin", "Madrid", "paris"};
    const char* words[] = {"BRAVO", "FAUX", "BRAVO", "BRAVO", "FAUX"};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(text(4000 + k), texts[k - 1]) << k;
        EXPECT_EQ(word(k), words[k - 1]) << k;
    }

    // With every label right, F1 changes nothing.
    type(2, "Rome");
    type(5, "Oslo");
    SendMessageA(item(4001), WM_KEYUP, VK_F1, 0);
    EXPECT_EQ(text(4002), "Rome");
    EXPECT_EQ(headerText(32), " 5 / 5");
}

TEST_F(AnswerPlayTest, F2SavesTheProgressFile) {
    setQuiz(0, 1, 0, {"Paris", "Rome"});
    createPanel();
    SetDlgItemTextA(panel, 4002, "Rome");
    SendMessageA(item(4001), WM_KEYUP, VK_F2, 0);
    EXPECT_EQ(readWholeFile(kProgressName), "\r\nRome\r\n");
}

}  // namespace
