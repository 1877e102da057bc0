#pragma once
// Grading of one answer box and its consequences: the feedback word, the found flag, hint
// lines and answer pictures, the completion of the quiz and the score in the header panel.
#include <windows.h>

#include "core/quiz/quiz_record.h"

// Grades answer box boxId (4000 + box number) of the panel. Only a changed word has
// consequences. Ids outside the quiz's boxes are ignored.
void checkAnswer(QuizRecord& rec, HWND panel, int boxId);

// Counts the questions whose every feedback label reads "BRAVO", writes the score and the
// code for that count into the header panel, and lays the rows out again.
void updateScore(QuizRecord& rec, HWND panel);
