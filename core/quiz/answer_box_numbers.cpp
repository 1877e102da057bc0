/*
 * Clamps the record's counts to usable ranges and maps a box number, counted from 1, to its
 * question and answer.
 */
#include "core/quiz/answer_box_numbers.h"

namespace {

constexpr int kMaxAnswersPerQuestion = 255;

}  // namespace

int answersPerQuestionOf(const QuizRecord& rec) {
    if (rec.answersPerQuestion < 1) return 1;
    return rec.answersPerQuestion > kMaxAnswersPerQuestion ? kMaxAnswersPerQuestion : rec.answersPerQuestion;
}

int questionCountOf(const QuizRecord& rec) {
    if (rec.questionCount < 0) return 0;
    return rec.questionCount > kMaxQuestions ? kMaxQuestions : rec.questionCount;
}

int answerBoxCount(const QuizRecord& rec) { return answersPerQuestionOf(rec) * questionCountOf(rec); }

// With 2 answers per question, box 5 gives (5 - 1) / 2 + 1 = 3, and answerOfBox gives 5 - 2 x 2 =
// 1.
int questionOfBox(int box, int answersPerQuestion) { return (box - 1) / answersPerQuestion + 1; }

int answerOfBox(int box, int answersPerQuestion) {
    return box - (questionOfBox(box, answersPerQuestion) - 1) * answersPerQuestion;
}
