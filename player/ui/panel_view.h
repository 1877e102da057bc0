#pragma once
// Scrolling the question panel: moving a bar with the content, and keeping an answer box in
// view while the player works in it.
#include <windows.h>

// Moves the panel's bar to position (the bar keeps it within its last full page) and scrolls
// the content by however far the bar really moved.
void scrollPanelTo(HWND panel, int bar, int position);

// Scrolls the panel just enough that answer box `box` is wholly in view with its feedback
// label's height (the box first when both cannot be); sideways never past the start of the
// box's row. Acts only once the panel is shown.
void bringBoxIntoView(HWND box);

// While `follow` is false, answer boxes getting the focus leave the panel where it is (F1
// hands the focus to every box in turn, and scrolling to each would race the panel past the
// player for seconds); the focus is remembered all the same.
void setViewFollowsFocus(bool follow);

// The main window, activated or restored: when the focus is not in one of its children, it
// goes back to the answer box that had it last, so that the player types on where they left
// off. The view stays where it was.
void returnFocusToLastBox(HWND frame);

// After a click on a header button ("Sauver", "Cacher"), which took the focus: it goes back
// to the answer box that had it last, with its text and caret as they were, so that typing
// goes on there and Tab leads on through the boxes. The view stays where it is unless
// `intoView` (rows moved under the box: it is brought back into view).
void resumeTypingInLastBox(bool intoView);
// Whether the focus is being given back that way (the box then selects nothing anew).
bool resumingTyping();

// After rows moved under it (a found question hidden, a row collapsed or back): the answer
// box that has the focus, if any, brought back into view.
void keepFocusedBoxInView(HWND panel);
