/*
 * Defines saveProgress, which ignores its record and returns at once.
 */
#include "quiz/progress_file.h"

void saveProgress(QuizRecord& rec) { (void)rec; }
