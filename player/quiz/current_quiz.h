#pragma once
#include "core/quiz/quiz_record.h"

// The one quiz record of the process, published by start-up before any window exists and
// read by every window procedure. Null before start-up has built it and after shutdown.
extern QuizRecord* theQuiz;
