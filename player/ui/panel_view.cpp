#include "player/ui/panel_view.h"

#include "player/quiz/current_quiz.h"
#include "core/quiz/answer_box_numbers.h"
#include "player/ui/panel_items.h"

namespace {

RECT rectInPanel(HWND control, HWND panel) {
    RECT r = {};
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, panel, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The box with its feedback label, in the panel's client coordinates.
RECT boxArea(HWND box, HWND panel) {
    RECT area = rectInPanel(box, panel);
    HWND label = panelItem(panel, kFeedbackLabelBaseId + GetDlgCtrlID(box) - kAnswerBoxBaseId);
    if (label) {
        RECT r = rectInPanel(label, panel);
        UnionRect(&area, &area, &r);
    }
    return area;
}

// The left edge of the row of answer box `box` (its question's number label), in the panel's
// client coordinates; the box's own left edge when there is no label.
int rowStart(HWND box, HWND panel, const RECT& boxRect) {
    if (!theQuiz) return boxRect.left;
    const QuizRecord& rec = *theQuiz;
    int question = questionOfBox(GetDlgCtrlID(box) - kAnswerBoxBaseId, answersPerQuestionOf(rec));
    // Every row of a text quiz has its number label at the same place, under one id.
    HWND number = panelItem(panel, rec.mode == 0 ? kNumberLabelId : kNumberLabelId + question);
    return number ? rectInPanel(number, panel).left : boxRect.left;
}

// How far to scroll one way so that [low, high) lies within [0, visible): nothing when it
// does, and the low end wins when it cannot.
int shiftToShow(int low, int high, int visible) {
    int shift = high > visible ? high - visible : 0;
    if (low - shift < 0) shift = low;
    return shift;
}

HWND lastFocusedBox = nullptr;  // the answer box that got the focus last
bool viewFollowsFocus = true;
bool resuming = false;

}  // namespace

void scrollPanelTo(HWND panel, int bar, int position) {
    int old = GetScrollPos(panel, bar);
    SetScrollPos(panel, bar, position, TRUE);
    int now = GetScrollPos(panel, bar);
    if (now == old) return;
    // The scroll copies the pixels on the screen: what still waits to be painted (rows just
    // moved by a relayout, say) must be painted first, or the copy carries stale pixels along.
    RedrawWindow(panel, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (bar == SB_VERT) ScrollWindow(panel, 0, old - now, nullptr, nullptr);
    else ScrollWindow(panel, old - now, 0, nullptr, nullptr);
}

void bringBoxIntoView(HWND box) {
    if (GetFocus() == box) lastFocusedBox = box;
    if (!viewFollowsFocus) return;
    HWND panel = GetParent(box);
    // While the panel builds its rows (hidden, before its first layout) there is no view yet.
    if (!panel || !IsWindowVisible(panel)) return;
    RECT area = boxArea(box, panel);
    RECT view;
    GetClientRect(panel, &view);
    int down = shiftToShow(area.top, area.bottom, view.bottom);
    // Sideways only the box counts (its label may stay partly out of view), and the view never
    // goes past the start of the box's row for it: the question numbers stay in sight.
    RECT own = rectInPanel(box, panel);
    int right = shiftToShow(own.left, own.right, view.right);
    int start = rowStart(box, panel, own);
    if (right > 0 && right > start) right = start > 0 ? start : 0;
    if (down) scrollPanelTo(panel, SB_VERT, GetScrollPos(panel, SB_VERT) + down);
    if (right) scrollPanelTo(panel, SB_HORZ, GetScrollPos(panel, SB_HORZ) + right);
}

void setViewFollowsFocus(bool follow) { viewFollowsFocus = follow; }

void returnFocusToLastBox(HWND frame) {
    HWND focus = GetFocus();
    if (focus && IsChild(frame, focus)) return;
    if (!lastFocusedBox || !IsWindow(lastFocusedBox) || !IsChild(frame, lastFocusedBox)) return;
    // The view stays where the player left it (a restored window, a return from another
    // program); typing into the box brings it back into view.
    setViewFollowsFocus(false);
    SetFocus(lastFocusedBox);
    setViewFollowsFocus(true);
}

void resumeTypingInLastBox(bool intoView) {
    if (!lastFocusedBox || !IsWindow(lastFocusedBox)) return;
    resuming = true;
    setViewFollowsFocus(intoView);
    SetFocus(lastFocusedBox);
    setViewFollowsFocus(true);
    resuming = false;
}

bool resumingTyping() { return resuming; }

void keepFocusedBoxInView(HWND panel) {
    HWND focus = GetFocus();
    if (!focus || GetParent(focus) != panel) return;
    int id = GetDlgCtrlID(focus);
    if (id > kAnswerBoxBaseId && id < kFeedbackLabelBaseId) bringBoxIntoView(focus);
}
