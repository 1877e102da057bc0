#include "player/ui/panel_view.h"

#include "player/quiz/current_quiz.h"
#include "core/quiz/answer_box_numbers.h"
#include "player/ui/deferred_pictures.h"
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

// How far to scroll one way so that [low, high) lies within [0, visible): nothing when it
// does, and the low end wins when it cannot.
int shiftToShow(int low, int high, int visible) {
    int shift = high > visible ? high - visible : 0;
    if (low - shift < 0) shift = low;
    return shift;
}

HWND lastFocusedBox = nullptr;  // the answer box that got the focus last
bool viewFollowsFocus = true;

HWND boxWindow(HWND panel, int k) { return k ? panelItem(panel, kAnswerBoxBaseId + k) : nullptr; }

}  // namespace

void scrollPanelTo(HWND panel, int bar, int position) {
    int old = GetScrollPos(panel, bar);
    SetScrollPos(panel, bar, position, TRUE);
    int now = GetScrollPos(panel, bar);
    // Pictures of rows coming into view are prepared before any pixel of theirs shows; even
    // a scroll that moves nothing prepares the view (the scroll to the top after the panel
    // is first shown completes its first view).
    preparePicturesInView(panel, bar == SB_VERT ? old - now : 0);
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
    int right = shiftToShow(area.left, area.right, view.right);
    if (down) scrollPanelTo(panel, SB_VERT, GetScrollPos(panel, SB_VERT) + down);
    if (right) scrollPanelTo(panel, SB_HORZ, GetScrollPos(panel, SB_HORZ) + right);
}

void setViewFollowsFocus(bool follow) { viewFollowsFocus = follow; }

void returnFocusToLastBox(HWND frame) {
    HWND focus = GetFocus();
    if (focus && IsChild(frame, focus)) return;
    if (lastFocusedBox && IsWindow(lastFocusedBox) && IsChild(frame, lastFocusedBox)) SetFocus(lastFocusedBox);
}

void keepFocusedBoxInView(HWND panel) {
    HWND focus = GetFocus();
    if (!focus || GetParent(focus) != panel) return;
    int id = GetDlgCtrlID(focus);
    if (id > kAnswerBoxBaseId && id < kFeedbackLabelBaseId) bringBoxIntoView(focus);
}

bool focusNeighbourBox(HWND box, int step) {
    if (!theQuiz) return false;
    int k = GetDlgCtrlID(box) - kAnswerBoxBaseId;
    HWND next = boxWindow(GetParent(box), neighbourBox(*theQuiz, k, step));
    if (!next) return false;
    SetFocus(next);
    return true;
}

void pageFromBox(HWND box, int request) {
    HWND panel = GetParent(box);
    const int step = request == SB_PAGEDOWN ? 1 : -1;
    // The box and the rest of its column the way the page goes, each with where it stands
    // before the page turns; whether it is in view afterwards is reckoned from that and the
    // distance the content moved, not from the children's places while they are being moved.
    struct Placed {
        HWND box;
        RECT area;
    };
    Placed column[2 * kMaxQuestions + 1];
    int count = 0;
    column[count++] = {box, boxArea(box, panel)};
    int k = GetDlgCtrlID(box) - kAnswerBoxBaseId;
    for (int next = theQuiz ? neighbourBox(*theQuiz, k, step) : 0; next && count < 2 * kMaxQuestions + 1;
         next = neighbourBox(*theQuiz, next, step)) {
        HWND candidate = boxWindow(panel, next);
        if (!candidate) break;
        column[count++] = {candidate, boxArea(candidate, panel)};
    }
    int before = GetScrollPos(panel, SB_VERT);
    SendMessageA(panel, WM_VSCROLL, request, 0);
    int moved = before - GetScrollPos(panel, SB_VERT);
    RECT view;
    GetClientRect(panel, &view);
    auto shown = [&](const Placed& p) { return p.area.top + moved >= 0 && p.area.bottom + moved <= view.bottom; };
    if (shown(column[0])) return;
    // The first box in view; past the end of the column, the last one met.
    HWND target = box;
    for (int i = 1; i < count; ++i) {
        target = column[i].box;
        if (shown(column[i])) break;
    }
    if (target != box) SetFocus(target);
}
