#pragma once
// What follows the grading of one answer box, apart from where the texts and words are kept:
// the feedback word, the found flag, hint lines and answer pictures by answer mode, the
// completion of the quiz in answer modes 4 and 6, and the score with its code. The player
// keeps all of it in the controls of its panels, the web page in arrays; each gives the flow
// an AnswerBoard over its own storage.
#include "core/quiz/quiz_record.h"
#include "core/ui/answer_text.h"

// A feedback word is read back with this limit.
constexpr int kFeedbackWordLimit = 255;

class AnswerBoard {
public:
    // The text of answer box k and the word of its feedback label; both empty when the box
    // does not exist.
    virtual void readTyped(int box, char (&text)[kTextSize]) = 0;
    virtual void readWord(int box, char (&word)[kFeedbackWordLimit]) = 0;
    virtual void writeWord(int box, const char* word) = 0;
    // The hint line and the answer picture of question n; a board without them does nothing.
    virtual void showHint(int question, bool shown) = 0;
    virtual void showAnswerPicture(int question) = 0;
    // "Cacher": false where the quiz has none.
    virtual bool hideFoundChecked() = 0;
    virtual void showScore(const char* score, const char* code) = 0;
    // Lays the rows out again after a score update (hides found questions under "Cacher").
    virtual void relayout() = 0;

protected:
    ~AnswerBoard() = default;
};

// Grades box k (1 to the box count) against its expected answer with `equal` deciding the
// equality of normalised texts. Only a changed word has consequences; true when it changed.
bool checkAnswerOn(QuizRecord& rec, AnswerBoard& board, int box, TextsEqual equal);

// Counts the questions whose every feedback word is "BRAVO", shows the score (" N / M") and
// the code for that count (six spaces for none), and lays the rows out again.
void updateScoreOn(QuizRecord& rec, AnswerBoard& board);
