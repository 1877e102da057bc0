#pragma once
// The hiding of found questions in a picture grid ("Cacher"): which row actions the hide and
// the show passes take, question by question. Only the play state of the record changes here
// (hideState, contentHeight); the controls are moved by whoever receives the actions.
#include <functional>

#include "core/quiz/quiz_record.h"

enum RowActionKind {
    kRowHide = 1,      // a found question: picture and hint hidden, the rest up by the row's picture height
    kRowMoveUp = 2,    // after a collapsed row: everything up by the collapse distance
    kRowShow = 3,      // back from hidden: picture (and hint) shown, the rest down again
    kRowShowLast = 4,  // the same, for the last question of a collapsed row
    kRowMoveDown = 5,  // after a restored row: everything down by the collapse distance
};

struct RowAction {
    int kind;
    int question;  // 1 to questionCount
    int amount;    // pixels
    int sign;      // -1 up, +1 down
};

using RowActionSink = std::function<void(const RowAction&)>;

// A row's collapse distance: its picture height, plus the hint line's 65 pixels when the
// quiz has hint lines.
int collapseDistance(const QuizRecord& rec, int row);

// Hides every found question not yet hidden and collapses rows of three hidden questions.
void runHidePass(QuizRecord& rec, const RowActionSink& apply);
// Brings every hidden question and collapsed row back.
void runShowPass(QuizRecord& rec, const RowActionSink& apply);
