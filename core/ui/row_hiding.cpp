#include "core/ui/row_hiding.h"

#include "core/quiz/answer_box_numbers.h"

namespace {

int rowHeight(const QuizRecord& rec, int row) { return row < kMaxGridRows ? rec.rowHeights[row] : 0; }

}  // namespace

int collapseDistance(const QuizRecord& rec, int row) {
    return rowHeight(rec, row) + (rec.answerMode > 1 ? 65 : 0);
}

// A row collapses once: its last question then holds 2, which the count of hidden questions
// does not include, so a later pass finds at most two hidden questions in it. A last row of
// one or two questions never collapses.
void runHidePass(QuizRecord& rec, const RowActionSink& apply) {
    const int count = questionCountOf(rec);
    int row = 0;
    int hidden = 0;
    for (int n = 1; n <= count; ++n) {
        int state = rec.hideState[n];
        if (state == 1) ++hidden;
        const QuestionNode* node = questionAt(rec, n);
        if (node && node->found == 1 && state == 0) {
            apply({kRowHide, n, rowHeight(rec, row), -1});
            ++hidden;
            rec.hideState[n] = 1;
        }
        if (n % 3 == 0) {
            if (hidden == 3) {
                int distance = collapseDistance(rec, row);
                for (int m = n + 1; m <= count; ++m) apply({kRowMoveUp, m, distance, -1});
                rec.contentHeight -= distance;
                rec.hideState[n] = 2;
            }
            ++row;
            hidden = 0;
        }
    }
}

void runShowPass(QuizRecord& rec, const RowActionSink& apply) {
    const int count = questionCountOf(rec);
    int row = 0;
    for (int n = 1; n <= count; ++n) {
        int state = rec.hideState[n];
        if (state == 1) apply({kRowShow, n, rowHeight(rec, row), +1});
        if (state == 2) {
            apply({kRowShowLast, n, rowHeight(rec, row), +1});
            int distance = collapseDistance(rec, row);
            rec.contentHeight += distance;
            for (int m = n + 1; m <= count; ++m) apply({kRowMoveDown, m, distance, +1});
        }
        rec.hideState[n] = 0;
        if (n % 3 == 0) ++row;
    }
}
