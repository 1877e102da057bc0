#pragma once
// The question panel's scroll bars, matched to the size of its content, and the relayout of
// its rows after a grading or a change of "Cacher".
#include <windows.h>

#include "core/quiz/quiz_record.h"

// Sets both bars from contentWidth and contentHeight and the panel's client size: the range
// is the content less 2, the page the visible size less 1, so exactly the hidden part can be
// scrolled. A bar whose content fits goes to position 0 and shows disabled.
void setScrollRanges(QuizRecord& rec, HWND panel);

// setScrollRanges, then scrolls the content by however far the new ranges moved the
// positions.
void refreshScrollBars(QuizRecord& rec, HWND panel);

// Called after every changed verdict and every click on "Cacher": refreshes the scroll bars
// of the record's question panel (none yet while the panel builds its rows).
void relayoutRows(QuizRecord& rec);
