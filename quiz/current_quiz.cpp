/*
 * Defines the global pointer to the current quiz record.
 */
#include "quiz/current_quiz.h"

// Starts null, before any record is assigned.
QuizRecord* theQuiz = nullptr;
