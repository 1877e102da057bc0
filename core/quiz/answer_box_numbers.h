#pragma once
// Numbering of the answer boxes over the whole quiz: box b of question q is
// k = (q - 1) x answersPerQuestion + b, from 1. The panel's control ids derive from it.
#include "core/quiz/quiz_record.h"

constexpr int kNumberLabelId = 2000;
constexpr int kQuestionTextId = 3000;
constexpr int kAnswerBoxBaseId = 4000;
constexpr int kFeedbackLabelBaseId = 5000;
constexpr int kPlayButtonBaseId = 6000;
constexpr int kStopButtonBaseId = 7000;
constexpr int kHintLineBaseId = 8000;
constexpr int kPictureBoxBaseId = 9900;
constexpr int kAnswerCaptionId = 156;

// A package gives answersPerQuestion as one byte and questionCount as at most 96; values
// outside that (0 answers, more questions) are read as the nearest sound value, so that box
// numbers never divide by zero nor run past the record's tables.
int answersPerQuestionOf(const QuizRecord& rec);
int questionCountOf(const QuizRecord& rec);
int answerBoxCount(const QuizRecord& rec);

// Question (from 1) and answer (1 for answer1, 2 or more for answer2) of box k.
int questionOfBox(int box, int answersPerQuestion);
int answerOfBox(int box, int answersPerQuestion);

