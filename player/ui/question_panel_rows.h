#pragma once
// Building the rows of the question panel: one line per question in a text quiz, a grid of
// three questions per row in the picture, audio and video quizzes.
#include <windows.h>

#include "player/quiz/progress_file.h"
#include "core/quiz/quiz_record.h"

struct MediaIcons {
    HICON play = nullptr;
    HICON stop = nullptr;
};

// Creates every row's controls in tab order, fills each answer box with the next saved
// answer and grades it.
void buildQuestionRows(QuizRecord& rec, HWND panel, ProgressFile& progress, const MediaIcons& icons);
