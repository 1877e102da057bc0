#pragma once
// The state of play of the web page: what the Windows player keeps in its controls (the
// texts of the answer boxes, the words of the feedback labels, which hint lines and answer
// pictures show, "Cacher") kept in plain arrays, and the answer check's consequences applied
// to them. Grading itself is the core's (core/ui/answer_text.h), with the player's equality
// (core/ui/locale_equal.h).
#include <cstddef>

#include "core/quiz/quiz_record.h"

constexpr int kPageMaxBoxes = 2 * kMaxQuestions;
constexpr int kPageWordSize = 16;

struct PageState {
    QuizRecord rec;
    char typed[kPageMaxBoxes + 1][kTextSize];       // by box number, 1 to answerBoxCount
    char word[kPageMaxBoxes + 1][kPageWordSize];    // "?" until graded otherwise
    bool hintShown[kMaxQuestions + 1];              // by question number
    bool answerPictureShown[kMaxQuestions + 1];
    bool hideFound;                                 // "Cacher" (picture grids only)
    char score[32];
    char code[kTextSize];                           // empty until the first verdict changes
};

// Clears the play state for the record as loaded: every word "?", every box empty, hint
// lines shown only in answer mode 5, the score " 0 / N".
void resetPlay(PageState& page);

// Sets the typed text of box k (cut at 259 bytes). Out-of-range boxes are ignored.
void setTyped(PageState& page, int box, const char* text);

// Grades box k as the player does when it loses the focus or Enter is released. True when
// its word changed (the score, hints and pictures were then brought up to date).
bool checkBox(PageState& page, int box);

// F1 in box k: its text goes into every box whose word is not "BRAVO", and the boxes are
// graded in the order in which the player's focus moves run through them.
void spreadAnswer(PageState& page, int box);

// Toggles "Cacher": the found questions are hidden, or shown again.
void setHideFound(PageState& page, bool on);

// Whether question n is hidden by "Cacher".
bool questionHidden(const PageState& page, int question);

// Restores a progress file: one CR LF line per box, only the first 64 bytes of each, as the
// player reads it; every box is then graded in box order.
void restoreProgress(PageState& page, const unsigned char* data, size_t size);

// Writes the progress file: the text of every box followed by CR LF. Gives the length.
size_t writeProgress(const PageState& page, char* out, size_t size);
