// The real question panel in-process: its controls in creation order with their ids,
// classes, styles, places and texts, the content size, scrolling and label colours.
#include <windows.h>

#include "player/media/media_host.h"
#include "player/media/media_player.h"
#include "player/quiz/progress_file.h"
#include "tests/win32/panel_fixture.h"
#include "core/ui/answer_text.h"
#include "player/ui/scroll_requests.h"

namespace {

using Controls = std::vector<ControlInfo>;

// Full style words each control kind is created with, compared only after comparable() has been
// applied to both sides.
constexpr DWORD kNumber = 0x50000002;
// Captions, hints and question texts show the author's "&" as written (SS_NOPREFIX, 0x80).
constexpr DWORD kCaption = 0x50000080;
constexpr DWORD kHint = 0x50000081;
constexpr DWORD kFramed = 0x50800201;
constexpr DWORD kQuestionText = 0x50800281;
constexpr DWORD kPicture = 0x5080020E;
constexpr DWORD kHost = 0x50800000;
constexpr DWORD kGridBox = 0x50810081;
constexpr DWORD kTextBox = 0x50810281;
constexpr DWORD kMediaButton = 0x50010041;

// Edit controls report WS_BORDER as their client edge; hidden controls lack WS_VISIBLE.
DWORD comparable(const ControlInfo& c) {
    // Applied to the expected values as well, so the constants may keep WS_BORDER for edits and
    // WS_VISIBLE for hint lines that are created hidden, and still match.
    DWORD style = c.style | WS_VISIBLE;
    return c.className == "Edit" ? style & ~WS_BORDER : style;
}

void expectControls(const Controls& actual, const Controls& expected) {
    // Sizes are asserted first so the loop never indexes past the shorter list; class names
    // compare without regard to case.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ControlInfo& a = actual[i];
        const ControlInfo& e = expected[i];
        EXPECT_EQ(a.id, e.id) << "control " << i;
        EXPECT_STRCASEEQ(a.className.c_str(), e.className.c_str()) << "control " << i << " id " << e.id;
        EXPECT_EQ(comparable(a), comparable(e)) << "control " << i << " id " << e.id;
        EXPECT_EQ(a.rect, e.rect) << "control " << i << " id " << e.id;
        EXPECT_EQ(a.text, e.text) << "control " << i << " id " << e.id;
    }
}

using QuestionPanelTest = PanelFixture;

TEST_F(QuestionPanelTest, TextQuizRowsAndContent) {
    setQuiz(0, 1, 0, {"Paris", "Rome", "Berlin"});
    createPanel();
    Controls expected;
    // Rows are 25 apart from y = 5 (5, 30, 55), with the number label 2 lower. Number labels all
    // take id 2000 and question texts 3000; only boxes and feedback labels are numbered, 4000 + n
    // and 5000 + n.
    for (int n = 1; n <= 3; ++n) {
        int y = 5 + 25 * (n - 1);
        std::string number = std::to_string(n) + ".";
        expected.push_back({2000, "Static", kNumber, at(26, y + 2, 19, 17), number});
        expected.push_back({3000, "Static", kQuestionText, at(50, y, 550, 20), "Q" + number.substr(0, number.size() - 1)});
        expected.push_back({4000 + n, "Edit", kTextBox, at(610, y, 170, 20), ""});
        expected.push_back({5000 + n, "Static", kFramed, at(790, y, 100, 20), "?"});
    }
    expectControls(controls(), expected);
    EXPECT_EQ(rec->contentWidth, 900);
    // 80 = 5 + 3 × 25.
    EXPECT_EQ(rec->contentHeight, 80);
    // Question texts and answer boxes both draw with the panel's own font.
    EXPECT_EQ(SendMessageA(item(3000), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(rec->panelFont));
    EXPECT_EQ(SendMessageA(item(4001), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(rec->panelFont));

    // The content fits vertically (bar disabled at 0), not horizontally.
    RECT client;
    GetClientRect(panel, &client);
    SCROLLINFO vertical = scrollInfo(SB_VERT);
    // Each bar reports a maximum two below the content size (80 gives 78, 900 gives 898) and a
    // page one below the client size. Here the page of 79 exceeds the maximum, so nothing scrolls
    // vertically.
    EXPECT_EQ(vertical.nMax, 78);
    EXPECT_EQ(vertical.nPage, 79u);
    EXPECT_EQ(vertical.nPos, 0);
    SCROLLINFO horizontal = scrollInfo(SB_HORZ);
    EXPECT_EQ(horizontal.nMax, 898);
    EXPECT_EQ(horizontal.nPage, static_cast<UINT>(client.right - 1));
}

// The two legends stand on a line of their own above the first row, over the two boxes.
TEST_F(QuestionPanelTest, TextQuizWithTwoAnswersHasTwoBoxesPerRowUnderTheLegends) {
    setQuiz(0, 2, 0, {"Paris", "Rome"});
    copyText(rec->answer1Label, kTextSize, "Ville");
    copyText(rec->answer2Label, kTextSize, "Pays");
    createPanel();
    Controls expected;
    // Both legends share id 156, sit at y = 5 over their box columns, and push every row 18 lower.
    expected.push_back({156, "Static", kCaption | SS_CENTER, at(610, 5, 84, 16), "Ville"});
    expected.push_back({156, "Static", kCaption | SS_CENTER, at(696, 5, 84, 16), "Pays"});
    for (int n = 1; n <= 2; ++n) {
        int y = 5 + 18 + 25 * (n - 1);
        std::string number = std::to_string(n);
        expected.push_back({2000, "Static", kNumber, at(26, y + 2, 19, 17), number + "."});
        expected.push_back({3000, "Static", kQuestionText, at(50, y, 550, 20), "Q" + number});
        for (int i = 1; i <= 2; ++i) {
            int k = 2 * (n - 1) + i;
            // Boxes are 84 wide and the second starts 86 further; feedback labels are 60 wide and
            // 62 apart. Box numbers run 2(n − 1) + i, so row 2 has boxes 4003 and 4004.
            expected.push_back({4000 + k, "Edit", kTextBox, at(610 + 86 * (i - 1), y, 84, 20), ""});
            expected.push_back({5000 + k, "Static", kFramed, at(790 + 62 * (i - 1), y, 60, 20), "?"});
        }
    }
    expectControls(controls(), expected);
    EXPECT_EQ(rec->contentWidth, 960);
    // 73: the legend line adds 18 to the 5 + 2 × 25 of two rows.
    EXPECT_EQ(rec->contentHeight, 5 + 18 + 2 * 25);
}

TEST_F(QuestionPanelTest, PictureGridColumnsAndSecondRow) {
    setQuiz(1, 1, 0, {"A1", "A2", "A3", "A4"});
    createPanel();
    // The test program carries no pictures: every box is 260 wide and 0 high, rows 0 high.
    Controls expected;
    for (int n = 1; n <= 4; ++n) {
        // Three columns 290 apart from x = 46 (46, 336, 626); the fourth question wraps to the
        // first column of a second row.
        int x = 290 * ((n - 1) % 3) + 46;
        // With 0-high pictures the text line sits 10 under the picture top, and the next row
        // starts 60 under that line: 15 + 60 = 75.
        int top = n <= 3 ? 5 : 75;
        int line = top + 10;
        expected.push_back({9900 + n, "Static", kPicture, at(x, top, 260, 0), ""});
        // The number label stands to the left of its box, starting 28 before the box's x.
        expected.push_back({2000 + n, "Static", kNumber, at(x - 28, line + 2, 27, 17), std::to_string(n) + "."});
        expected.push_back({4000 + n, "Edit", kGridBox, at(x, line, 260, 20), ""});
        expected.push_back({5000 + n, "Static", kFramed, at(x, line + 19, 260, 20), "?"});
    }
    expectControls(controls(), expected);
    EXPECT_EQ(rec->rowHeights[0], 0);
    EXPECT_EQ(rec->contentWidth, 910);
    // 145: the second row's text line at 85, plus 60.
    EXPECT_EQ(rec->contentHeight, 85 + 60);
    // Grid answer boxes accept at most 128 characters.
    EXPECT_EQ(SendMessageA(item(4001), EM_GETLIMITTEXT, 0, 0), 128);
}

TEST_F(QuestionPanelTest, TwoAnswerGridWithCaptionsAndHiddenHintLines) {
    setQuiz(1, 2, 2, {"A1", "A2", "A3", "A4"});
    copyText(rec->answer1Label, kTextSize, "Titre");
    copyText(rec->answer2Label, kTextSize, "Auteur");
    createPanel();
    Controls expected;
    for (int n = 1; n <= 4; ++n) {
        // Columns start at 106 instead of 46, leaving the left margin to the two captions. These
        // are repeated at the start of each row, that is before questions 1 and 4.
        int x = 290 * ((n - 1) % 3) + 106;
        // With hint lines the next row starts 140 under the text line instead of 60: 15 + 140 =
        // 155.
        int top = n <= 3 ? 5 : 15 + 140;
        int line = top + 10;
        expected.push_back({9900 + n, "Static", kPicture, at(x, top, 260, 0), ""});
        if (n % 3 == 1) {
            expected.push_back({156, "Static", kCaption, at(4, line + 2, 95, 20), "Titre"});
            expected.push_back({156, "Static", kCaption, at(3, line + 22, 95, 20), "Auteur"});
        }
        expected.push_back({2000 + n, "Static", kNumber, at(x - 28, line + 2, 27, 17), std::to_string(n) + "."});
        // Hints (8000 + n) lie 46 under the text line, are 65 high, and are created hidden in this
        // setting.
        expected.push_back({8000 + n, "Static", kHint, at(x, line + 46, 260, 65), "indice " + std::to_string(n)});
        for (int i = 1; i <= 2; ++i) {
            int k = 2 * (n - 1) + i;
            int y = line + 19 * (i - 1);
            // The first box is 201 wide and its label, at x + 200, overlaps it by one pixel; the
            // second answer's pair sits 19 lower.
            expected.push_back({4000 + k, "Edit", kGridBox, at(x, y, 201, 20), ""});
            expected.push_back({5000 + k, "Static", kFramed, at(x + 200, y, 60, 20), "?"});
        }
    }
    expectControls(controls(), expected);
    EXPECT_FALSE(IsWindowVisible(item(8001)));
    EXPECT_EQ(rec->contentWidth, 970);
    // 305: the second row's text line at 165, plus 140.
    EXPECT_EQ(rec->contentHeight, 165 + 140);
}

TEST_F(QuestionPanelTest, WordCountLinesAreShownAndShorter) {
    setQuiz(1, 1, 5, {"l'arc-en-ciel", "Paris", "a!-b", "x y"});
    createPanel();
    // A count of one takes the singular "mot".
    EXPECT_EQ(text(8001), "en 4 mots");
    EXPECT_EQ(text(8002), "en 1 mot");
    EXPECT_EQ(text(8003), "en 1 mot");
    EXPECT_TRUE(IsWindowVisible(item(8001)));
    // A word-count line is visible and only 20 high, where a hint is 65.
    EXPECT_EQ(rectOf(8001), at(46, 15 + 46, 260, 20));
    // The next row starts 80 below the text line; the content counts 140 from it.
    EXPECT_EQ(rectOf(4004), at(46, 15 + 80 + 10, 260, 20));
    EXPECT_EQ(rec->contentHeight, 105 + 140);
}

TEST_F(QuestionPanelTest, MediaRowsHostsButtonsAndTabOrder) {
    struct Case {
        int mode;
        RECT host;
        // In mode 2 the host is 0 × 0 and the text line shares its top at 5. In mode 3 the host is
        // 260 × 200 and the line sits 10 under it, at 215.
        int line;
    } cases[] = {{2, at(46, 5, 0, 0), 5}, {3, at(46, 5, 260, 200), 215}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        rec->clear();
        setQuiz(c.mode, 1, 0, {"A1"});
        // As at start-up: the players need the control host.
        initMediaHost();
        // The two media buttons take the first 20 pixels of the column, so the box and its label
        // start at x = 66 and shrink to 240.
        createPanel();
        Controls expected = {
            {9901, "Static", kHost, c.host, ""},
            {2001, "Static", kNumber, at(18, c.line + 2, 27, 17), "1."},
            {4001, "Edit", kGridBox, at(66, c.line, 240, 20), ""},
            {5001, "Static", kFramed, at(66, c.line + 19, 240, 20), "?"},
            {6001, "Button", kMediaButton, at(46, c.line, 20, 20), ""},
            {7001, "Button", kMediaButton, at(46, c.line + 20, 20, 19), ""},
        };
        expectControls(controls(), expected);
        // Both media buttons carry an icon image.
        EXPECT_NE(SendMessageA(item(6001), BM_GETIMAGE, IMAGE_ICON, 0), 0);
        EXPECT_NE(SendMessageA(item(7001), BM_GETIMAGE, IMAGE_ICON, 0), 0);
        // The panel is destroyed and the host shut down, and rec is cleared at the top of the
        // loop, so each mode starts from nothing.
        DestroyWindow(panel);
        panel = nullptr;
        shutdownMediaHost(nullptr, releaseRowPlayers);
    }
}

TEST_F(QuestionPanelTest, RowsWithoutPlayersKeepTheirAnswerBoxes) {
    // Without the control host (start-up's initMediaHost not run) no player can be made.
    setQuiz(2, 1, 0, {"A1", "A2", "A3", "A4"});
    // The progress file named after the test executable fills the four boxes at creation, even
    // though no row got a player.
    writeWholeFile("question_panel_test.txt", "un\r\ndeux\r\ntrois\r\nquatre\r\n");
    createPanel();
    ASSERT_EQ(rowPlayer(1), nullptr);
    EXPECT_EQ(text(4004), "quatre");
    EXPECT_NE(item(6004), nullptr);
    EXPECT_EQ(rec->contentWidth, 910);
    EXPECT_EQ(scrollInfo(SB_HORZ).nMax, 908);
    // Saving writes the same four lines back, showing the boxes kept the loaded text.
    saveProgress(*rec);
    EXPECT_EQ(readWholeFile("question_panel_test.txt"), "un\r\ndeux\r\ntrois\r\nquatre\r\n");
}

TEST_F(QuestionPanelTest, NoQuestionsGivesAnEmptyContent) {
    setQuiz(0, 2, 0, {});
    createPanel();
    EXPECT_TRUE(controls().empty());
    // With no rows the content is still 80 wide but 0 high, and the vertical position stays at 0.
    EXPECT_EQ(rec->contentWidth, 80);
    EXPECT_EQ(rec->contentHeight, 0);
    EXPECT_EQ(scrollInfo(SB_VERT).nPos, 0);
}

TEST_F(QuestionPanelTest, ScrollRequestsMoveTheContent) {
    std::vector<const char*> answers(80, "Paris");
    setQuiz(0, 1, 0, answers);
    createPanel();
    // 2005 = 5 + 80 × 25, and the bar's maximum is again two less.
    ASSERT_EQ(rec->contentHeight, 2005);
    SCROLLINFO info = scrollInfo(SB_VERT);
    EXPECT_EQ(info.nMax, 2003);
    int page = static_cast<int>(info.nPage);
    // The highest position the bar allows, where the last page ends on nMax.
    int lastPage = info.nMax - page + 1;

    auto scroll = [&](WPARAM request) { SendMessageA(panel, WM_VSCROLL, request, 0); };
    auto position = [&] { return scrollInfo(SB_VERT).nPos; };
    struct Step {
        WPARAM request;
        int position;
    } steps[] = {
        {SB_LINEDOWN, 310},
        {kScrollWheelDown, 360},
        {kScrollWheelUp, 310},
        {SB_PAGEDOWN, 310 + page},
        {SB_LINEUP, page},
        {SB_PAGEUP, 0},
        {SB_LINEUP, 0},
        {SB_BOTTOM, lastPage},  // the bar keeps the position within the last full page
        {SB_THUMBPOSITION, lastPage},
        {SB_TOP, 0},
    };
    // The steps run in order from position 0. A line moves 310, a wheel request 50 and a page
    // nPage, and a request below 0 stops at 0. Box 4001's top follows at 5 minus the position in
    // every step.
    for (const Step& s : steps) {
        scroll(s.request);
        EXPECT_EQ(position(), s.position) << "request " << s.request;
        EXPECT_EQ(rectOf(4001).top, 5 - s.position) << "request " << s.request;
    }

    // A wheel notch on the panel posts one request of 50 pixels; other turns post none.
    SendMessageA(panel, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    SendMessageA(panel, WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0);
    // Posted requests take effect only once the queue is pumped. The +240 turn posted none, so the
    // position is 50.
    pumpMessages();
    EXPECT_EQ(position(), 50);

    // A horizontal line moves one pixel, shifting box 4001 from 610 to 609.
    SendMessageA(panel, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(scrollInfo(SB_HORZ).nPos, 1);
    EXPECT_EQ(rectOf(4001).left, 609);

    // Growing the panel past the content brings the rows back to the top.
    scroll(SB_BOTTOM);
    // A height of 2200 exceeds the content's 2005, so the position returns to 0. The width of 1000
    // exceeds 900, so the horizontal offset also returns to 0.
    SetWindowPos(panel, nullptr, 0, 0, 1000, 2200, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(rectOf(4001).top, 5);
    EXPECT_EQ(rectOf(4001).left, 610);
}

TEST_F(QuestionPanelTest, LabelColoursFollowTheirWords) {
    setQuiz(0, 1, 0, {"LONDRES", "Paris"});
    createPanel();
    HDC dc = CreateCompatibleDC(nullptr);
    auto colour = [&](int id) {
        // The background is first set to a marker colour, so a handler that leaves it untouched
        // shows up in GetBkColor.
        SetBkColor(dc, RGB(1, 2, 3));
        return reinterpret_cast<HBRUSH>(SendMessageA(panel, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(item(id))));
    };
    auto brushColour = [](HBRUSH brush) {
        LOGBRUSH description = {};
        GetObjectA(brush, sizeof description, &description);
        return description.lbColor;
    };

    // "?" is left to the default handling: the system's own static colours.
    EXPECT_EQ(brushColour(colour(5001)), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_3DFACE));
    struct Case {
        const char* typed;
        COLORREF brush;
        COLORREF textBackground;
    } cases[] = {
        {"LONDRES", RGB(0, 255, 0), RGB(0, 255, 0)},
        {"LODNRES", RGB(255, 100, 0), RGB(255, 0, 0)},
        {"XYZ", RGB(255, 0, 0), RGB(255, 0, 0)},
        {"LONDRE", RGB(255, 203, 38), RGB(255, 0, 0)},
    };
    // An exact answer makes both brush and text background green. Each other case here keeps a red
    // text background, while the brush colour differs for an anagram, an unrelated word and a
    // missing letter.
    for (const Case& c : cases) {
        type(1, c.typed);
        HBRUSH brush = colour(5001);
        ASSERT_NE(brush, nullptr) << c.typed;
        EXPECT_EQ(brushColour(brush), c.brush) << c.typed;
        EXPECT_EQ(GetBkColor(dc), c.textBackground) << c.typed;
    }

    // Question texts get the pale yellow brush and background; number labels draw transparent on
    // backBrush with black text.
    EXPECT_EQ(colour(3000), rec->paleYellowBrush);
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 192));
    EXPECT_EQ(colour(2000), rec->backBrush);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    rec->backRed = 69;
    rec->backGreen = 69;
    colour(2000);
    // With red and green lowered to 69, the same label's text turns white.
    EXPECT_EQ(GetTextColor(dc), RGB(255, 255, 255));
    // The panel's own dialog background is backBrush as well.
    EXPECT_EQ(SendMessageA(panel, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(panel)),
              reinterpret_cast<LRESULT>(rec->backBrush));
    DeleteDC(dc);
}

// Every feedback word fits inside its label, measured with the font the label really draws
// with (the GUI font of two-answer labels, the system font of the others) as the project's
// Wine prefix maps it to the fonts of Windows' metrics.
TEST_F(QuestionPanelTest, EveryFeedbackWordFitsItsLabelInTheLabelsFont) {
    const char* const words[] = {kWordRight,   kWordWrong,    kWordAnagram, kWordOneEdit,     kWordTwoEdits,
                                 kWordTooLong, kWordTooShort, kWordClose,   kWordMostlyRight};
    struct Layout {
        int mode, answersPerQuestion;
    } layouts[] = {{0, 1}, {0, 2}, {1, 1}, {1, 2}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE("mode " + std::to_string(layout.mode) + ", " + std::to_string(layout.answersPerQuestion) +
                     " answers per question");
        setQuiz(layout.mode, layout.answersPerQuestion, 0, {"Paris", "Rome"});
        createPanel();
        for (int k = 1; k <= 2 * layout.answersPerQuestion; ++k) {
            // Two questions give 2 × answersPerQuestion feedback labels, numbered from
            // kFeedbackLabelBaseId + 1.
            HWND label = item(kFeedbackLabelBaseId + k);
            ASSERT_NE(label, nullptr) << "label " << k;
            RECT client;
            GetClientRect(label, &client);
            HFONT font = reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0));
            HDC dc = GetDC(label);
            // A label with no font set draws with the system font, so that font is selected in its
            // place; the face name only feeds the failure message.
            HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
            char face[LF_FACESIZE] = "";
            GetTextFaceA(dc, LF_FACESIZE, face);
            for (const char* word : words) {
                SIZE extent = {};
                GetTextExtentPoint32A(dc, word, lstrlenA(word), &extent);
                // Each word's width is checked against the label's client area.
                EXPECT_LE(extent.cx, client.right) << "\"" << word << "\" in " << face << " in label " << k;
            }
            SelectObject(dc, old);
            ReleaseDC(label, dc);
        }
        // Torn down and cleared so the next layout starts from an empty record.
        DestroyWindow(panel);
        panel = nullptr;
        rec->clear();
    }
}

}  // namespace
