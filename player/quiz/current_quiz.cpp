/*
 * Defines the process-wide quiz record pointer, null until start-up sets it.
 */
#include "player/quiz/current_quiz.h"

QuizRecord* theQuiz = nullptr;
