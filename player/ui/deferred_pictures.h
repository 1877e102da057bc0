#pragma once
// Pictures of the grid that are decoded when their box is about to come into view, or while
// the program waits for input, rather than all while the rows are built. Decoding and fitting
// one 640 x 480 JPEG costs 10 to 20 ms under Wine: a 96-question quiz spent one to two seconds on
// pictures nobody saw yet. Each picture box is laid out at its final size from the size the
// picture file declares, so preparing a picture later moves nothing.
#include <windows.h>

// Forgets every pending picture: a new panel is being built, or the panel is gone.
void clearDeferredPictures();

// The picture box `box` of `question` is to show its question picture (IMG 400 + question).
void deferQuestionPicture(HWND box, int question);

// The picture box of `question` is to show its answer picture (IMG 10400 + question) in place
// of whatever it shows. Prepared at once when the box is in view (and the panel shown), else
// like a question picture.
void showOrDeferAnswerPicture(HWND panel, int question);

// Prepares every pending picture whose box will be in the panel's view once the content has
// moved down by shiftDown pixels (up when negative). Call it before the move, so that no box
// is ever painted without its picture. Rows are prepared whole, whatever the horizontal scroll.
void preparePicturesInView(HWND panel, int shiftDown);

// Whether any picture is still to be prepared.
bool hasDeferredPictures();

// Prepares the first pending picture, in question order; false when none was left. Meant
// for the moments when no message waits.
bool prepareNextPicture();
