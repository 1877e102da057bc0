#include "player/ui/answer_box.h"

#include <cstring>
#include <string>

#include "player/quiz/current_quiz.h"
#include "player/ui/progress_saving.h"
#include "core/quiz/answer_box_numbers.h"
#include "player/ui/answer_check.h"
#include "core/ui/answer_text.h"
#include "core/ui/pasted_text.h"
#include "player/ui/panel_items.h"
#include "player/ui/panel_view.h"

WNDPROC baseEditProc = nullptr;

namespace {

// Selecting up to 260 covers every text a box can hold.
constexpr int kSelectAll = 260;

LRESULT forward(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(baseEditProc, box, message, wParam, lParam);
}

void gradeBox(HWND box) {
    if (theQuiz) checkAnswer(*theQuiz, GetParent(box), GetDlgCtrlID(box));
}

// Page Up and Page Down turn the panel a page; the focus stays in the box. The box's own
// WM_VSCROLL is ignored by a single-line edit control.
void turnPage(HWND box, int request) {
    SendMessageA(box, WM_VSCROLL, request, 0);
    SendMessageA(GetParent(box), WM_VSCROLL, request, 0);
}

// A paste arrives as one line: tabs and line breaks become spaces. The edit control inserts
// what it is given within its length limit, as it does a paste.
void pasteAsOneLine(HWND box) {
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(box)) return;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    std::string line;
    if (text) {
        line = pastedAsOneLine(text, GlobalSize(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    if (text) SendMessageA(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(line.c_str()));
}

// Keys act when released, or when pressed with Alt; every key then goes on to the standard
// edit handling except Enter.
LRESULT onKey(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
    case VK_RETURN:
        gradeBox(box);
        return 1;
    case VK_UP:
        SendMessageA(box, WM_VSCROLL, SB_PAGEUP, 0);
        break;
    case VK_DOWN:
        SendMessageA(box, WM_VSCROLL, SB_PAGEDOWN, 0);
        break;
    case VK_PRIOR:
        turnPage(box, SB_PAGEUP);
        break;
    case VK_NEXT:
        turnPage(box, SB_PAGEDOWN);
        break;
    case VK_F1:
        spreadAnswer(box);
        break;
    case VK_F2:
        if (theQuiz) saveProgressOrWarn(*theQuiz, GetAncestor(box, GA_ROOT));
        break;
    }
    return forward(box, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK AnswerBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS: {
        if (!resumingTyping()) SendMessageA(box, EM_SETSEL, 0, kSelectAll);
        LRESULT result = forward(box, message, wParam, lParam);
        // However the box got the focus (Tab, a click, F1, the window restored), the player
        // sees where the typing goes and what it earns.
        bringBoxIntoView(box);
        return result;
    }
    case WM_LBUTTONDOWN: {
        // A click into the box that has the focus already brings no focus message.
        LRESULT result = forward(box, message, wParam, lParam);
        bringBoxIntoView(box);
        return result;
    }
    case WM_KILLFOCUS:
        gradeBox(box);
        break;
    case WM_PASTE:
        bringBoxIntoView(box);
        pasteAsOneLine(box);
        return 0;
    case WM_CHAR:
        // Neither inserted nor answered with a beep.
        if (wParam == '\r' || wParam == '\t' || wParam == 0) return 0;
        // Typing into a box that had the focus already (given before the panel was shown,
        // say) shows it too.
        bringBoxIntoView(box);
        break;
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
        return onKey(box, message, wParam, lParam);
    }
    return forward(box, message, wParam, lParam);
}

void subclassAnswerBox(HWND box) {
    LONG_PTR previous = SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AnswerBoxProc));
    // A box subclassed twice must not make the procedure forward to itself.
    if (previous && previous != reinterpret_cast<LONG_PTR>(AnswerBoxProc))
        baseEditProc = reinterpret_cast<WNDPROC>(previous);
}

void spreadAnswer(HWND box) {
    if (!theQuiz) return;
    HWND panel = GetParent(box);
    char text[kTextSize] = "";
    GetWindowTextA(box, text, kTextSize);
    int boxes = answerBoxCount(*theQuiz);
    // Each box is graded as it loses the focus; only the box the focus comes back to is
    // brought into view.
    setViewFollowsFocus(false);
    for (int k = 1; k <= boxes; ++k) {
        char word[kTextSize] = "";
        readPanelItemText(panel, kFeedbackLabelBaseId + k, word, kTextSize);
        if (std::strcmp(word, kWordRight) == 0) continue;
        HWND other = panelItem(panel, kAnswerBoxBaseId + k);
        if (!other) continue;  // focusing nothing would take the focus away from every box
        SetWindowTextA(other, text);
        SetFocus(other);
    }
    setViewFollowsFocus(true);
    SetFocus(box);
    // The focus may have been in the box already (the last one spread to), and rows may have
    // moved under it meanwhile (found questions hidden).
    bringBoxIntoView(box);
}
