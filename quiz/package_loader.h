#pragma once
#include "quiz/quiz_record.h"

// Reads the quiz that this executable carries into the record. Failures are shown and
// absorbed: the record is usable afterwards in every case (questionCount 0: nothing to play).
void loadQuizPackage(QuizRecord& rec);
