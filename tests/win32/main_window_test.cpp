// The main window procedure in-process: wheel forwarding and the footer's colour.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "player/app/app_state.h"
#include "player/quiz/current_quiz.h"
#include "player/ui/scroll_requests.h"

namespace {

// Filled by recordScrolls and cleared before each wheel case.
std::vector<WPARAM> scrollRequests;

LRESULT CALLBACK recordScrolls(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_VSCROLL) scrollRequests.push_back(wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Forwarded scrolls may be posted rather than sent, so the queue is drained before the check.
void pumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

class MainWindowTest : public ::testing::Test {
protected:
    // Later SetUps find both classes already registered and go on using the first registration.
    void SetUp() override {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        WNDCLASSA main = {};
        main.lpfnWndProc = MainWindowProc;
        main.hInstance = instance;
        main.lpszClassName = "TamzoUnderTest";
        RegisterClassA(&main);
        WNDCLASSA panel = {};
        panel.lpfnWndProc = recordScrolls;
        panel.hInstance = instance;
        panel.lpszClassName = "RecordingPanel";
        RegisterClassA(&panel);

        record = new QuizRecord();
        // The record and faceBrush are set before the main window is created, because the window's
        // footer is built at creation from the record's footer text.
        setRecordDefaults(*record);
        copyText(record->footerText, kFooterTextSize, "pied de page");
        theQuiz = record;
        faceBrush = CreateSolidBrush(RGB(212, 208, 200));
        window = CreateWindowExA(0, "TamzoUnderTest", "t", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                 instance, nullptr);
        // questionPanelWindow is where the main window forwards wheel scrolls. It is created after
        // the main window, because it is that window's child.
        questionPanelWindow = CreateWindowExA(0, "RecordingPanel", "", WS_CHILD, 0, 0, 10, 10, window, nullptr,
                                              instance, nullptr);
        scrollRequests.clear();
    }
    void TearDown() override {
        DestroyWindow(questionPanelWindow);
        questionPanelWindow = nullptr;
        // WM_DESTROY posts the quit message; drop it so later tests start clean.
        DestroyWindow(window);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        DeleteObject(faceBrush);
        theQuiz = nullptr;
        delete record;
    }

    HWND window = nullptr;
    QuizRecord* record = nullptr;
};

// One notch is WHEEL_DELTA, 120. Two notches, half a notch and zero forward nothing. The delta is
// cast to WORD for the high word, so -120 becomes 0xFF88, which the procedure reads back as
// negative.
TEST_F(MainWindowTest, OnlyExactlyOneNotchIsForwardedEitherWay) {
    struct Case {
        int delta;
        std::vector<WPARAM> expected;
    } cases[] = {
        {120, {kScrollWheelUp}},
        {-120, {kScrollWheelDown}},
        {240, {}},
        {-240, {}},
        {60, {}},
        {0, {}},
    };
    for (const Case& c : cases) {
        scrollRequests.clear();
        SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)), 0);
        pumpMessages();
        EXPECT_EQ(scrollRequests, c.expected) << "delta " << c.delta;
    }
}

TEST_F(MainWindowTest, FooterLabelShowsTheFooterTextOnTheFaceBrush) {
    HWND footer = GetDlgItem(window, kFooterLabelId);
    ASSERT_NE(footer, nullptr);
    char text[64] = "";
    GetWindowTextA(footer, text, sizeof text);
    EXPECT_STREQ(text, "pied de page");
    // The high word of the style must be exactly WS_CHILD | WS_VISIBLE.
    EXPECT_EQ(GetWindowLongA(footer, GWL_STYLE) & 0xFFFF0000, 0x50000000);
    // The author's footer shows a "&" as written.
    EXPECT_EQ(GetWindowLongA(footer, GWL_STYLE) & SS_NOPREFIX, SS_NOPREFIX);

    HDC dc = GetDC(footer);
    // The footer gets the shared face brush. Any other static gets 0, which leaves it to default
    // colouring.
    LRESULT footerBrush = SendMessageA(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(footer));
    EXPECT_EQ(footerBrush, reinterpret_cast<LRESULT>(faceBrush));
    LRESULT otherBrush = SendMessageA(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                      reinterpret_cast<LPARAM>(questionPanelWindow));
    EXPECT_EQ(otherBrush, 0);
    ReleaseDC(footer, dc);
}

TEST_F(MainWindowTest, ABigQuestionMarkIconIsSet) {
    EXPECT_NE(SendMessageA(window, WM_GETICON, ICON_BIG, 0), 0);
}

}  // namespace
