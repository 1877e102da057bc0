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

int questionOfBox(int box, int answersPerQuestion) { return (box - 1) / answersPerQuestion + 1; }

int answerOfBox(int box, int answersPerQuestion) {
    return box - (questionOfBox(box, answersPerQuestion) - 1) * answersPerQuestion;
}

int neighbourBox(const QuizRecord& rec, int box, int step) {
    const int perQuestion = answersPerQuestionOf(rec);
    const int questions = questionCountOf(rec);
    if (perQuestion > 2 || box < 1 || box > perQuestion * questions || (step != 1 && step != -1)) return 0;
    int question = questionOfBox(box, perQuestion);
    int answer = answerOfBox(box, perQuestion);
    if (rec.mode == 0) {
        question += step;  // one row a question, its boxes side by side
    } else {
        // A grid question's answers are stacked lines; past them, the same column of the
        // next or previous grid row.
        answer += step;
        if (answer < 1 || answer > perQuestion) {
            question += 3 * step;
            answer = step > 0 ? 1 : perQuestion;
        }
    }
    if (question < 1 || question > questions) return 0;
    return (question - 1) * perQuestion + answer;
}
