#include "player/ui/row_layout.h"

#include "player/ui/header_panel.h"
#include "player/ui/panel_view.h"
#include "core/ui/row_hiding.h"
#include "player/ui/row_moves.h"

namespace {

void setBar(HWND panel, int bar, int content, int visible) {
    if (content <= visible) {
        SetScrollPos(panel, bar, 0, FALSE);
        visible = content;
    }
    SCROLLINFO wanted = {};
    wanted.cbSize = sizeof wanted;
    wanted.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    wanted.nMin = 0;
    wanted.nMax = content - 2;
    wanted.nPage = static_cast<UINT>(visible - 1);
    // Every grading comes here, and a bar set again redraws itself even when nothing changed:
    // F1 grading the 96 boxes of a large quiz spent two fifths of its time there.
    SCROLLINFO now = {};
    now.cbSize = sizeof now;
    now.fMask = SIF_RANGE | SIF_PAGE;
    if (GetScrollInfo(panel, bar, &now) && now.nMin == wanted.nMin && now.nMax == wanted.nMax &&
        now.nPage == wanted.nPage)
        return;
    SetScrollInfo(panel, bar, &wanted, TRUE);
}

}  // namespace

void setScrollRanges(QuizRecord& rec, HWND panel) {
    RECT client;
    GetClientRect(panel, &client);
    setBar(panel, SB_HORZ, rec.contentWidth, client.right - client.left);
    setBar(panel, SB_VERT, rec.contentHeight, client.bottom - client.top);
}

void refreshScrollBars(QuizRecord& rec, HWND panel) {
    int oldVertical = GetScrollPos(panel, SB_VERT);
    int oldHorizontal = GetScrollPos(panel, SB_HORZ);
    setScrollRanges(rec, panel);
    int vertical = GetScrollPos(panel, SB_VERT);
    int horizontal = GetScrollPos(panel, SB_HORZ);
    if (vertical == oldVertical && horizontal == oldHorizontal) return;
    ScrollWindow(panel, oldHorizontal - horizontal, oldVertical - vertical, nullptr, nullptr);
    // The scroll runs inside a resize or a relayout, while parts of the panel are still
    // unpainted: it copies those parts along, and the children it moves into the uncovered
    // area are never told to paint (the panel does not clip them, so its erase covers them).
    // Paint the whole panel afresh, children included.
    RedrawWindow(panel, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void relayoutRows(QuizRecord& rec) {
    // While the panel builds its rows its handle is not yet in the record: nothing to do.
    if (!rec.questionPanel) return;
    HWND panel = rec.questionPanel;
    // Without "Cacher" (every kind but the picture grid) the answer reads unchecked, and since
    // no question is then ever hidden the show pass changes nothing.
    bool hiding = SendDlgItemMessageA(rec.headerPanel, kHideFoundId, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // Every grading comes here; most passes change nothing. One that does is drawn once, at
    // its end, with every control in its new place: drawn as it went, the rows that moved up
    // were left with stale pixels, and every move redrew the panel.
    bool changed = false;
    auto apply = [&](const RowAction& a) {
        if (!changed) {
            changed = true;
            SendMessageA(panel, WM_SETREDRAW, FALSE, 0);
            beginRowMoves();
        }
        int show = a.kind == kRowHide ? SW_HIDE : SW_SHOWNORMAL;
        moveRowControls(rec, a.kind, show, panel, a.amount, a.sign, a.question);
    };
    if (hiding)
        runHidePass(rec, apply);
    else
        runShowPass(rec, apply);
    if (changed) {
        endRowMoves();
        placeRowCaptions(rec, panel);
        SendMessageA(panel, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(panel, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    refreshScrollBars(rec, panel);
    // The box just answered may have moved up out of view with its hidden question.
    keepFocusedBoxInView(panel);
}
