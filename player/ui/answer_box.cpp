#include "player/ui/answer_box.h"

#include <cstring>

#include "player/quiz/current_quiz.h"
#include "player/quiz/progress_file.h"
#include "core/quiz/answer_box_numbers.h"
#include "player/ui/answer_check.h"
#include "core/ui/answer_text.h"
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

LRESULT onKey(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
    case VK_RETURN:
        gradeBox(box);
        return 1;
    case VK_F1:
        spreadAnswer(box);
        break;
    case VK_F2:
        if (theQuiz) saveProgress(*theQuiz);
        break;
    }
    return forward(box, message, wParam, lParam);
}

// Up and Down go to the box above or below and Page Up and Page Down turn a page, all while
// the key is down, so that holding it keeps going. A single-line box has no use of its own
// for them (it would move the caret as Left and Right do); at the first or last box of a
// column Up and Down keep that use.
bool onNavigationKey(HWND box, WPARAM key) {
    switch (key) {
    case VK_UP: return focusNeighbourBox(box, -1);
    case VK_DOWN: return focusNeighbourBox(box, +1);
    case VK_PRIOR: pageFromBox(box, SB_PAGEUP); return true;
    case VK_NEXT: pageFromBox(box, SB_PAGEDOWN); return true;
    }
    return false;
}

}  // namespace

LRESULT CALLBACK AnswerBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS: {
        SendMessageA(box, EM_SETSEL, 0, kSelectAll);
        LRESULT result = forward(box, message, wParam, lParam);
        // However the box got the focus (Tab, a click, F1, the window restored), the player
        // sees where the typing goes and what it earns.
        bringBoxIntoView(box);
        return result;
    }
    case WM_KEYDOWN:
        if (onNavigationKey(box, wParam)) return 0;
        break;
    case WM_LBUTTONDOWN: {
        // A click into the box that has the focus already brings no focus message.
        LRESULT result = forward(box, message, wParam, lParam);
        bringBoxIntoView(box);
        return result;
    }
    case WM_KILLFOCUS:
        gradeBox(box);
        break;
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
