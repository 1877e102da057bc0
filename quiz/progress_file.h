#pragma once
#include "quiz/quiz_record.h"

// Writes the texts of every answer box of the question panel to the progress file.
void saveProgress(QuizRecord& rec);
