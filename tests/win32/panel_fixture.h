/*
 * Builds a question panel from the IDD_QUESTION_PANEL dialog template inside one shared visible
 * frame, under a header window holding the code box (id 30), the score label (id 32) and, if
 * asked, a "Cacher" checkbox (id 33). Each test gets a freshly constructed QuizRecord that the
 * global theQuiz points at, with no questions. The expected order is setQuiz, then optionally
 * addCacher, then createPanel; after that, type and word drive and read the answers, while rectOf,
 * controls and scrollInfo read the layout. TearDown destroys the panel and the header but never
 * the frame, then clears theQuiz before destroying the record. The directory member gives each
 * test its own working directory.
 */
#pragma once
// A real question panel made from dialog template 1001 inside a test window, with a stand-in
// header panel holding the code box (30), the score label (32) and optionally "Cacher" (33),
// in a private working directory for the progress file.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/quiz/current_quiz.h"
#include "core/quiz/quiz_record.h"
#include "player/resources/resource_ids.h"
#include "tests/win32/play_support.h"
#include "core/quiz/answer_box_numbers.h"
#include "player/ui/answer_check.h"
#include "player/ui/question_panel.h"

struct ControlInfo {
    int id;
    std::string className;
    DWORD style;
    RECT rect;  // in the panel's client coordinates
    std::string text;
};

// Lets EXPECT_EQ compare rectangles. The printer shows position and size, so a mismatch reads like
// an at(...) call.
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right - r.left << " x " << r.bottom - r.top << ")";
}

// Turns a position and a size into edges. For example, at(46, 5, 260, 195) gives {46, 5, 306,
// 200}.
inline RECT at(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

class PanelFixture : public ::testing::Test {
protected:
    // One visible top-level frame for the whole program: under Wine without a window manager
    // destroying a shown top-level window waits two seconds for X to withdraw it.
    static HWND sharedFrame() {
        static HWND frame = nullptr;
        if (frame) return frame;
        HINSTANCE instance = GetModuleHandleA(nullptr);
        WNDCLASSA frameClass = {};
        frameClass.lpfnWndProc = DefWindowProcA;
        frameClass.hInstance = instance;
        frameClass.lpszClassName = "PanelTestFrame";
        RegisterClassA(&frameClass);
        frame = CreateWindowExA(0, "PanelTestFrame", "test", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr,
                                nullptr, instance, nullptr);
        return frame;
    }

    void SetUp() override {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        // constructQuizRecord fills in defaults, then questionCount is reset to 0 so that only
        // setQuiz adds questions.
        rec = new QuizRecord();
        constructQuizRecord(*rec);
        rec->questionCount = 0;
        theQuiz = rec;
        window = sharedFrame();
        // The header is 49 pixels high, so the panel placed at y 50 by createPanel sits just below
        // it.
        header = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 800, 49, window, nullptr, instance,
                                 nullptr);
        headerControl("Edit", "", ES_READONLY, 30);
        headerControl("Static", " 0 / 0", SS_CENTER, 32);
        // Code under test reaches the code box and the score label through rec->headerPanel.
        rec->headerPanel = header;
    }

    void TearDown() override {
        // panel stays null in tests that never create it. The windows go before the record because
        // they may still refer to it.
        if (panel) DestroyWindow(panel);
        DestroyWindow(header);
        theQuiz = nullptr;
        destroyQuizRecord(*rec);
        delete rec;
    }

    HWND headerControl(const char* className, const char* text, DWORD style, int id) {
        return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 18, header,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    }

    void addCacher(bool checked) {
        HWND box = headerControl("Button", "Cacher", BS_AUTOCHECKBOX, 33);
        SendMessageA(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }

    // Questions "Q<n>" whose first answers are given, second answers "B<n>".
    void setQuiz(int mode, int answersPerQuestion, int answerMode, const std::vector<const char*>& answers) {
        rec->mode = mode;
        rec->answersPerQuestion = answersPerQuestion;
        rec->answerMode = answerMode;
        rec->questionCount = static_cast<int>(answers.size());
        for (size_t i = 0; i < answers.size(); ++i) {
            std::string n = std::to_string(i + 1);
            appendQuestion(*rec, answers[i], ("B" + n).c_str(), ("Q" + n).c_str());
            copyText(questionAt(*rec, static_cast<int>(i + 1))->hint, kTextSize, ("indice " + n).c_str());
            copyText(rec->codes[i], kTextSize, ("CODE" + n).c_str());
        }
    }

    // Creates the panel the way start-up does, then lays it out as an 800 x 600 window would.
    void createPanel(int width = 789, int height = 482) {
        // The panel is built from whatever the record holds at this moment.
        panel = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_QUESTION_PANEL), window,
                                   QuestionPanelProc, 0);
        rec->questionPanel = panel;
        // Position (5, 50) puts the panel just under the 49-pixel header.
        SetWindowPos(panel, nullptr, 5, 50, width, height, SWP_NOZORDER);
        ShowWindow(panel, SW_SHOWNORMAL);
        SendMessageA(panel, WM_VSCROLL, SB_TOP, 0);
    }

    HWND item(int id) const { return GetDlgItem(panel, id); }

    std::string text(HWND control) const {
        char buffer[300] = "";
        GetWindowTextA(control, buffer, sizeof buffer);
        return buffer;
    }
    std::string text(int id) const { return text(item(id)); }
    std::string headerText(int id) const { return text(GetDlgItem(header, id)); }

    RECT rectOf(HWND control) const {
        RECT r;
        GetWindowRect(control, &r);
        // The two POINTs of the RECT are mapped from screen coordinates to the panel's client
        // area.
        MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    RECT rectOf(int id) const { return rectOf(item(id)); }

    // The panel's children in creation (and tab) order.
    std::vector<ControlInfo> controls() const {
        std::vector<ControlInfo> list;
        // GW_CHILD followed by GW_HWNDNEXT walks the children in z-order.
        for (HWND c = GetWindow(panel, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char className[64] = "";
            GetClassNameA(c, className, sizeof className);
            list.push_back({GetDlgCtrlID(c), className, static_cast<DWORD>(GetWindowLongA(c, GWL_STYLE)), rectOf(c),
                            text(c)});
        }
        return list;
    }

    // Writes into answer box kAnswerBoxBaseId + box and calls checkAnswer directly, so no message
    // has to be sent. word reads the feedback label with the same index.
    void type(int box, const char* typed) {
        SetDlgItemTextA(panel, kAnswerBoxBaseId + box, typed);
        checkAnswer(*rec, panel, kAnswerBoxBaseId + box);
    }
    std::string word(int box) const { return text(kFeedbackLabelBaseId + box); }

    SCROLLINFO scrollInfo(int bar) const {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(panel, bar, &info);
        return info;
    }

    // Declared first, so the directory is in place before the other members and outlives them.
    TempWorkingDirectory directory;
    QuizRecord* rec = nullptr;
    HWND window = nullptr;
    HWND header = nullptr;
    HWND panel = nullptr;
};

// Drains every queued message of this thread without blocking, and returns once the queue is
// empty.
inline void pumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
