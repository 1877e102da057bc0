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

// The answer captions of a two-answer grid share one id, two per grid row in creation order.
// They stand beside the row's first question and label its two lines, so they go wherever
// that question's boxes go: up into its picture's place when it is hidden, and along with
// the whole row when a row above collapses or comes back.
void moveRowCaptions(HWND panel, int row, int amount, int sign) {
    int index = 0;
    for (HWND child = GetWindow(panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) != kAnswerCaptionId) continue;
        if (index / 2 == row) moveControlBy(child, amount, sign);
        if (++index / 2 > row) break;
    }
}

}  // namespace

void moveControlBy(HWND control, int amount, int sign) {
    if (!control) return;
    RECT r;
    GetWindowRect(control, &r);
    POINT topLeft = {r.left, r.top + amount * sign};
    HWND parent = GetAncestor(control, GA_PARENT);
    if (parent && parent != GetDesktopWindow()) ScreenToClient(parent, &topLeft);
    // The panel does not clip its children: its background, repainted where a picture was,
    // covers a control moved there with its old pixels. Drawn afresh, the control comes out on top.
    SetWindowPos(control, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOCOPYBITS);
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
    if (rec.answersPerQuestion == 2 && n % 3 == 1) moveRowCaptions(panel, (n - 1) / 3, amount, sign);
    // One or two answer fields have controls; box numbers follow the general rule.
    const int perQuestion = answersPerQuestionOf(rec);
    for (int i = 1; i <= perQuestion && i <= 2; ++i) {
        int k = (n - 1) * perQuestion + i;
        moveControlBy(panelItem(panel, kAnswerBoxBaseId + k), amount, sign);
        moveControlBy(panelItem(panel, kFeedbackLabelBaseId + k), amount, sign);
    }
    moveControlBy(panelItem(panel, kNumberLabelId + n), amount, sign);
}
