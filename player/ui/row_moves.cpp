#include "player/ui/row_moves.h"

#include "core/quiz/answer_box_numbers.h"
#include "player/ui/panel_items.h"
#include "core/ui/row_hiding.h"

namespace {

void showControl(HWND control, int command) {
    if (control) ShowWindow(control, command);
}

// In answer modes 4 and 6 the hint lines belong to the end of the quiz: a show leaves them
// hidden until every answer is found; a hide always hides them.
bool hintFollows(const QuizRecord& rec, int action) {
    if (rec.completed == 1) return true;
    if (rec.answerMode != 4 && rec.answerMode != 6) return true;
    return action == kRowHide;
}

// The moves of one pass, gathered per control: a collapsing row moves every later question,
// so one pass over 96 found questions moved controls thousands of times, each a round trip
// to the window server under Wine. Every control of the panel fits: 96 questions of seven
// controls and two captions a grid row.
struct PendingMove {
    HWND control;
    int dy;
};
constexpr int kMaxPendingMoves = 1024;
PendingMove pendingMoves[kMaxPendingMoves];
int pendingCount = 0;
bool gathering = false;

void moveNow(HWND control, int dy) {
    RECT r;
    GetWindowRect(control, &r);
    POINT topLeft = {r.left, r.top + dy};
    HWND parent = GetAncestor(control, GA_PARENT);
    if (parent && parent != GetDesktopWindow()) ScreenToClient(parent, &topLeft);
    // The panel does not clip its children: its background, repainted where a picture was,
    // covers a control moved there with its old pixels. Drawn afresh, the control comes out on top.
    SetWindowPos(control, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOCOPYBITS);
}

// False when the control could not be gathered (the list is full): move it at once then.
bool gather(HWND control, int dy) {
    for (int i = 0; i < pendingCount; ++i) {
        if (pendingMoves[i].control != control) continue;
        pendingMoves[i].dy += dy;
        return true;
    }
    if (pendingCount >= kMaxPendingMoves) return false;
    pendingMoves[pendingCount++] = {control, dy};
    return true;
}

}  // namespace

void beginRowMoves() {
    gathering = true;
    pendingCount = 0;
}

void endRowMoves() {
    gathering = false;
    for (int i = 0; i < pendingCount; ++i)
        if (pendingMoves[i].dy != 0) moveNow(pendingMoves[i].control, pendingMoves[i].dy);
    pendingCount = 0;
}

void moveControlBy(HWND control, int amount, int sign) {
    if (!control) return;
    if (gathering && gather(control, amount * sign)) return;
    moveNow(control, amount * sign);
}

void moveRowControls(const QuizRecord& rec, int action, int showCommand, HWND panel, int amount, int sign, int n) {
    HWND picture = panelItem(panel, kPictureBoxBaseId + n);
    HWND hint = panelItem(panel, kHintLineBaseId + n);
    if (action == kRowHide || action == kRowShow || action == kRowShowLast) {
        showControl(picture, showCommand);
        if (hintFollows(rec, action)) showControl(hint, showCommand);
    } else {
        moveControlBy(picture, amount, sign);
        moveControlBy(hint, amount, sign);
    }
    // One or two answer fields have controls; box numbers follow the general rule.
    const int perQuestion = answersPerQuestionOf(rec);
    for (int i = 1; i <= perQuestion && i <= 2; ++i) {
        int k = (n - 1) * perQuestion + i;
        moveControlBy(panelItem(panel, kAnswerBoxBaseId + k), amount, sign);
        moveControlBy(panelItem(panel, kFeedbackLabelBaseId + k), amount, sign);
    }
    moveControlBy(panelItem(panel, kNumberLabelId + n), amount, sign);
}

// The captions share one id, two per grid row in creation order, level with the row's first
// question's number label when they were made. They belong to the row rather than to that
// question: they stay when it alone is hidden and go with the row when the row collapses, and
// with the rows above it as they collapse or come back.
void placeRowCaptions(const QuizRecord& rec, HWND panel) {
    // A text quiz's two legends stand above its rows, which never move.
    if (rec.mode == 0 || answersPerQuestionOf(rec) != 2) return;
    const int questions = questionCountOf(rec);
    int index = 0;
    for (HWND child = GetWindow(panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) != kAnswerCaptionId) continue;
        int row = index / 2;
        int first = 3 * row + 1;
        HWND number = first <= questions ? panelItem(panel, kNumberLabelId + first) : nullptr;
        if (!number || row >= kMaxGridRows) break;
        RECT label, caption;
        GetWindowRect(number, &label);
        GetWindowRect(child, &caption);
        bool collapsed = 3 * row + 3 <= questions && rec.hideState[3 * row + 3] == 2;
        int top = label.top + (rec.hideState[first] != 0 && !collapsed ? rec.rowHeights[row] : 0);
        // The second caption labels the question's second line, 20 pixels lower.
        if (index % 2 == 1) top += 20;
        if (caption.top != top) moveControlBy(child, top - caption.top, 1);
        ++index;
    }
}
