/*
 * Carries out what follows the grading of one answer box on an AnswerBoard. checkAnswerOn grades
 * the box, writes a changed feedback word, marks the question found, reveals its hint or picture
 * by answer mode, runs the completion test and ends with updateScoreOn. The board keeps the typed
 * texts and feedback words, while the record keeps found, completed, hideState and the codes. The
 * later steps read back the words the earlier ones wrote, so the new word is written before them.
 */
#include "core/ui/answer_flow.h"

#include <cstdio>
#include <cstring>

#include "core/quiz/answer_box_numbers.h"

namespace {

// Answer modes (what a question carries beside its answers and when it is shown).
constexpr int kModePictureOnSolve = 1;
constexpr int kModeHintOnSolve = 2;
constexpr int kModeHintAndPictureOnSolve = 3;
constexpr int kModeHintsOnCompletion = 4;
constexpr int kModeWordCount = 5;
constexpr int kModePictureOnSolveHintsOnCompletion = 6;
constexpr char kNoCode[] = "      ";

bool wordIsRight(AnswerBoard& board, int box) {
    char word[kFeedbackWordLimit] = "";
    board.readWord(box, word);
    return std::strcmp(word, kWordRight) == 0;
}

const char* expectedAnswer(const QuestionNode& node, int answer) { return answer == 1 ? node.answer1 : node.answer2; }

bool completionTestApplies(const QuizRecord& rec) {
    return rec.answerMode == kModeHintsOnCompletion || rec.answerMode == kModePictureOnSolveHintsOnCompletion;
}

// Once every box of the quiz reads "BRAVO", every hint line is shown unless "Cacher" is on.
void runCompletionTest(QuizRecord& rec, AnswerBoard& board) {
    // completed stays 1 until a word other than BRAVO sets it back to 0 in checkAnswerOn, so the
    // hints are shown once per completion.
    if (rec.completed == 1) return;
    int boxes = answerBoxCount(rec);
    for (int k = 1; k <= boxes; ++k)
        if (!wordIsRight(board, k)) return;
    rec.completed = 1;
    // With "Cacher" checked the quiz still counts as complete, but no hint line is shown.
    if (board.hideFoundChecked()) return;
    int questions = questionCountOf(rec);
    for (int q = 1; q <= questions; ++q) board.showHint(q, true);
}

bool questionSolvedByTexts(const QuizRecord& rec, AnswerBoard& board, const QuestionNode& node, int question,
                           TextsEqual equal) {
    int perQuestion = answersPerQuestionOf(rec);
    for (int b = 1; b <= perQuestion; ++b) {
        char typed[kTextSize] = "";
        // Boxes run question by question: with two answers per question, question 3 owns boxes 5
        // and 6.
        board.readTyped((question - 1) * perQuestion + b, typed);
        if (!answerMatches(expectedAnswer(node, b), typed, equal)) return false;
    }
    return true;
}

void revealSolvedQuestion(const QuizRecord& rec, AnswerBoard& board, int question) {
    // A question "Cacher" has hidden already (found by its first answer of two) keeps its hint
    // line hidden; the show pass brings it back with the question.
    bool hidden = question >= 1 && question <= kMaxQuestions && rec.hideState[question] != 0;
    switch (rec.answerMode) {
    case kModePictureOnSolve:
    case kModePictureOnSolveHintsOnCompletion:
        board.showAnswerPicture(question);
        break;
    case kModeHintOnSolve:
        if (!hidden) board.showHint(question, true);
        break;
    case kModeHintAndPictureOnSolve:
        if (!hidden) board.showHint(question, true);
        board.showAnswerPicture(question);
        break;
    }
}

}  // namespace

bool checkAnswerOn(QuizRecord& rec, AnswerBoard& board, int box, TextsEqual equal) {
    if (box < 1 || box > answerBoxCount(rec)) return false;
    int perQuestion = answersPerQuestionOf(rec);
    int question = questionOfBox(box, perQuestion);
    QuestionNode* node = questionAt(rec, question);
    if (!node) return false;

    char current[kFeedbackWordLimit] = "";
    board.readWord(box, current);
    char typed[kTextSize] = "";
    board.readTyped(box, typed);
    Verdict verdict = gradeAnswer(expectedAnswer(*node, answerOfBox(box, perQuestion)), typed, equal);
    // found is set even when the word is unchanged and the call returns false below.
    if (verdict.exactLong) node->found = 1;
    // An unchanged word ends here, so grading the same text again repeats no reveal, completion
    // test or score update.
    if (std::strcmp(verdict.word, current) == 0) return false;

    board.writeWord(box, verdict.word);
    if (std::strcmp(verdict.word, kWordRight) == 0) {
        if (questionSolvedByTexts(rec, board, *node, question, equal)) {
            node->found = 1;
            revealSolvedQuestion(rec, board, question);
        }
    } else {
        // Any other word hides the question's hint line, except in word-count mode, and clears
        // completed so completion can be reached again.
        if (rec.answerMode != kModeWordCount) board.showHint(question, false);
        rec.completed = 0;
    }
    // It runs after writeWord, since it reads every box's word back from the board.
    if (completionTestApplies(rec)) runCompletionTest(rec, board);
    updateScoreOn(rec, board);
    return true;
}

void updateScoreOn(QuizRecord& rec, AnswerBoard& board) {
    int perQuestion = answersPerQuestionOf(rec);
    int questions = questionCountOf(rec);
    int solved = 0;
    for (int q = 1; q <= questions; ++q) {
        bool all = true;
        for (int b = 1; b <= perQuestion && all; ++b) all = wordIsRight(board, (q - 1) * perQuestion + b);
        if (all) ++solved;
    }
    char score[32];
    std::snprintf(score, sizeof score, " %d / %d", solved, rec.questionCount);
    // The code shown is indexed by solved - 1: three solved questions give codes[2].
    board.showScore(score, solved >= 1 ? rec.codes[solved - 1] : kNoCode);
    board.relayout();
}
