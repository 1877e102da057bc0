#pragma once
// Moving and showing the controls of one question row of the question panel.
#include <windows.h>

#include "core/quiz/quiz_record.h"

// Applies one row action (see core/ui/row_hiding.h) to question n of the panel: show command
// SW_HIDE for a hide, SW_SHOWNORMAL for a show; moves are amount x sign pixels vertically.
void moveRowControls(const QuizRecord& rec, int action, int showCommand, HWND panel, int amount, int sign, int n);

// Moves one control vertically by amount x sign pixels, keeping its x and size. Works at any
// scroll position: the rectangle goes through the parent's client coordinates. Between
// beginRowMoves and endRowMoves the moves are only added up, per control, and made at the end,
// one per control; positions read in between are those from before.
void moveControlBy(HWND control, int amount, int sign);
void beginRowMoves();
void endRowMoves();

// Puts the answer captions of a two-answer grid beside their rows as the rows now stand.
void placeRowCaptions(const QuizRecord& rec, HWND panel);
