// The main window: a frame that keeps the two panels laid out, shows the footer label,
// forwards wheel notches to the question panel and saves the progress when closed.
#include <windows.h>

#include "player/app/app_state.h"
#include "player/quiz/current_quiz.h"
#include "player/ui/progress_saving.h"
#include "player/ui/panel_view.h"
#include "player/ui/scroll_requests.h"

HBRUSH faceBrush = nullptr;
HWND headerPanelWindow = nullptr;
HWND questionPanelWindow = nullptr;

namespace {

void onCreate(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    // The author's footer is shown as written: a "&" is no mnemonic.
    HWND footer = CreateWindowExA(0, "Static", theQuiz ? theQuiz->footerText : "",
                                  WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 720, client.bottom - 16, 140, 15, window,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFooterLabelId)),
                                  GetModuleHandleA(nullptr), nullptr);
    SendMessageA(footer, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    HICON question = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_QUESTION));
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(question));
}

// Before the panels exist (the first size notification comes inside CreateWindowExA) the
// null handles make their moves do nothing; only the footer label is placed.
void onSize(HWND window, WPARAM kind) {
    if (kind == SIZE_MINIMIZED) return;
    RECT client;
    GetClientRect(window, &client);
    int width = client.right;
    int height = client.bottom;
    SetWindowPos(questionPanelWindow, nullptr, 5, 50, width - 11, height - 68, SWP_NOZORDER);
    SetWindowPos(headerPanelWindow, nullptr, 5, 2, width - 11, 49, SWP_NOZORDER);
    if (headerPanelWindow) InvalidateRect(headerPanelWindow, nullptr, FALSE);
    HWND footer = GetDlgItem(window, kFooterLabelId);
    SetWindowPos(footer, nullptr, width - 145, height - 16, 150, 15, SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    // Moved into the area a growing window uncovers, the label is painted before the main
    // window erases that area, which does not spare its children: paint it again afterwards.
    InvalidateRect(footer, nullptr, TRUE);
    // Back from the task bar the window may stay active without being activated again.
    if (IsWindowVisible(window)) returnFocusToLastBox(window);
}

// The smallest client area that keeps the header readable: the header panel is 11 pixels
// narrower and its border takes 2 more, its title column 350 less (here 157 wide) and
// "Cacher" and "Sauver" hang 204 pixels from its right edge, clear of the score block; below
// it a question row still shows.
constexpr int kMinClientWidth = 520;
constexpr int kMinClientHeight = 300;

void onGetMinMaxInfo(HWND window, MINMAXINFO* info) {
    RECT frame = {0, 0, kMinClientWidth, kMinClientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    info->ptMinTrackSize.x = frame.right - frame.left;
    info->ptMinTrackSize.y = frame.bottom - frame.top;
}

void onDestroy() {
    DestroyWindow(questionPanelWindow);
    PostQuitMessage(0);
}

// Exactly one notch, either way; anything else (a fast multi-notch turn, a fine-grained
// wheel) is not forwarded.
void onMouseWheel(WPARAM wParam) {
    WORD delta = HIWORD(wParam);
    if (delta == 120) PostMessageA(questionPanelWindow, WM_VSCROLL, kScrollWheelUp, 0);
    else if (delta == 65416) PostMessageA(questionPanelWindow, WM_VSCROLL, kScrollWheelDown, 0);
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        onCreate(window);
        return 0;
    case WM_SIZE:
        onSize(window, wParam);
        return 0;
    case WM_CLOSE:
        // Answers that cannot be written are not dropped unannounced: the player may stay.
        if (theQuiz && !saveProgressBeforeClosing(*theQuiz, window)) return 0;
        onDestroy();
        return 0;
    case WM_DESTROY:
        onDestroy();
        return 0;
    case WM_CTLCOLORSTATIC:
        if (GetWindowLongA(reinterpret_cast<HWND>(lParam), GWL_ID) == kFooterLabelId)
            return reinterpret_cast<LRESULT>(faceBrush);
        return 0;
    case WM_MOUSEWHEEL:
        onMouseWheel(wParam);
        return 0;
    case WM_GETMINMAXINFO:
        onGetMinMaxInfo(window, reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_ACTIVATE:
        // Without this the frame itself would take the focus from the answer box.
        if (LOWORD(wParam) != WA_INACTIVE) {
            returnFocusToLastBox(window);
            if (GetFocus() != nullptr && IsChild(window, GetFocus())) return 0;
        }
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
