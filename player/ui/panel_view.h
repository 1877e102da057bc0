#pragma once
// Scrolling the question panel: moving a bar with the content, and keeping an answer box in
// view while the player works in it.
#include <windows.h>

// Moves the panel's bar to position (the bar keeps it within its last full page) and scrolls
// the content by however far the bar really moved.
void scrollPanelTo(HWND panel, int bar, int position);

// Scrolls the panel just enough that answer box `box` and its feedback label are wholly in
// view (the box first when both cannot be). Acts only once the panel is shown.
void bringBoxIntoView(HWND box);

// While `follow` is false, answer boxes getting the focus leave the panel where it is (F1
// hands the focus to every box in turn, and scrolling to each would race the panel past the
// player for seconds); the focus is remembered all the same.
void setViewFollowsFocus(bool follow);

// The main window, activated or restored: when the focus is not in one of its children, it
// goes back to the answer box that had it last, brought into view, so that the player types on
// where they left off.
void returnFocusToLastBox(HWND frame);

// After rows moved under it (a found question hidden, a row collapsed or back): the answer
// box that has the focus, if any, brought back into view.
void keepFocusedBoxInView(HWND panel);

// Up and Down: the focus goes to the box drawn above or below (step -1 or +1), brought into
// view. False when there is none.
bool focusNeighbourBox(HWND box, int step);

// Page Up and Page Down (SB_PAGEUP or SB_PAGEDOWN): the panel scrolls a page; when the box
// has left the view, the focus goes to the nearest box the other way that is in view.
void pageFromBox(HWND box, int request);
