/*
 * Grades one answer box, writes the verdict word into its feedback label and applies what follows.
 * A newly right word tests the question's boxes together, and the answer mode decides whether its
 * hint line or answer picture appears. Any other change of word hides the hint line. The labels'
 * texts are the state: completion and the score are worked out by reading every label back.
 * updateScore counts the questions whose every label reads kWordRight, then writes the score and
 * that count's code to the header panel.
 */
#include "ui/answer_check.h"

#include <cstring>

#include "ui/answer_box_numbers.h"
#include "ui/answer_text.h"
#include "ui/deferred_pictures.h"
#include "ui/header_panel.h"
#include "ui/row_layout.h"

namespace {

// Size of the buffer a feedback label is read into, so a longer label text comes back cut.
constexpr int kWordLimit = 255;
// Put in the header's code box while no question is solved.
constexpr char kNoCode[] = "      ";

// Answer modes (what a question carries beside its answers and when it is shown).
constexpr int kModePictureOnSolve = 1;
constexpr int kModeHintOnSolve = 2;
constexpr int kModeHintAndPictureOnSolve = 3;
constexpr int kModeHintsOnCompletion = 4;
// In this mode a lost word leaves the hint line shown.
constexpr int kModeWordCount = 5;
constexpr int kModePictureOnSolveHintsOnCompletion = 6;

// Normalised answers are compared as the platform's locale-aware compare sees them.
bool platformTextsEqual(const char* a, const char* b) { return lstrcmpA(a, b) == 0; }

bool labelReadsRight(HWND panel, int box) {
    char word[kWordLimit] = "";
    GetDlgItemTextA(panel, kFeedbackLabelBaseId + box, word, kWordLimit);
    return std::strcmp(word, kWordRight) == 0;
}

// Any number other than 1 gives the second answer.
const char* expectedAnswer(const QuestionNode& node, int answer) { return answer == 1 ? node.answer1 : node.answer2; }

// Only modes 4 and 6 test for completion.
bool completionTestApplies(const QuizRecord& rec) {
    return rec.answerMode == kModeHintsOnCompletion || rec.answerMode == kModePictureOnSolveHintsOnCompletion;
}

void showHintLine(HWND panel, int question, int command) {
    HWND hint = GetDlgItem(panel, kHintLineBaseId + question);
    if (hint) ShowWindow(hint, command);
}

// Once every box of the quiz reads "BRAVO", every hint line is shown unless "Cacher" is on.
void runCompletionTest(QuizRecord& rec, HWND panel) {
    // A completed quiz is not tested again until applyLostWord sets completed back to 0.
    if (rec.completed == 1) return;
    int boxes = answerBoxCount(rec);
    for (int k = 1; k <= boxes; ++k)
        if (!labelReadsRight(panel, k)) return;
    // Set before "Cacher" is read, so with "Cacher" on the hints stay hidden and the test does not
    // run again until a word is lost.
    rec.completed = 1;
    if (SendDlgItemMessageA(rec.headerPanel, kHideFoundId, BM_GETCHECK, 0, 0) == BST_CHECKED) return;
    int questions = questionCountOf(rec);
    for (int q = 1; q <= questions; ++q) showHintLine(panel, q, SW_SHOWNORMAL);
}

// Boxes are numbered question by question: with two answers per question, question 3 owns boxes 5
// and 6.
bool questionSolvedByTexts(const QuizRecord& rec, HWND panel, const QuestionNode& node, int question) {
    int perQuestion = answersPerQuestionOf(rec);
    for (int b = 1; b <= perQuestion; ++b) {
        char typed[kTextSize] = "";
        GetDlgItemTextA(panel, kAnswerBoxBaseId + (question - 1) * perQuestion + b, typed, kTextSize);
        // Each typed text goes through answerMatches again rather than through the labels, so the
        // question counts as solved only when every one of its boxes matches now.
        if (!answerMatches(expectedAnswer(node, b), typed, platformTextsEqual)) return false;
    }
    return true;
}

// Modes 4 and 5 show nothing when a question is solved.
void revealSolvedQuestion(const QuizRecord& rec, HWND panel, int question) {
    switch (rec.answerMode) {
    case kModePictureOnSolve:
    case kModePictureOnSolveHintsOnCompletion:
        showOrDeferAnswerPicture(panel, question);
        break;
    case kModeHintOnSolve:
        showHintLine(panel, question, SW_SHOWNORMAL);
        break;
    case kModeHintAndPictureOnSolve:
        showHintLine(panel, question, SW_SHOWNORMAL);
        showOrDeferAnswerPicture(panel, question);
        break;
    }
}

void applyChangedWord(QuizRecord& rec, HWND panel, QuestionNode& node, int question) {
    if (questionSolvedByTexts(rec, panel, node, question)) {
        node.found = 1;
        revealSolvedQuestion(rec, panel, question);
    }
    if (completionTestApplies(rec)) runCompletionTest(rec, panel);
    // The score is brought up to date whether or not the whole question was solved.
    updateScore(rec, panel);
}

void applyLostWord(QuizRecord& rec, HWND panel, int question) {
    if (rec.answerMode != kModeWordCount) showHintLine(panel, question, SW_HIDE);
    rec.completed = 0;
    if (completionTestApplies(rec)) runCompletionTest(rec, panel);
    updateScore(rec, panel);
}

}  // namespace

void checkAnswer(QuizRecord& rec, HWND panel, int boxId) {
    int box = boxId - kAnswerBoxBaseId;
    // Ids that are not answer boxes of this quiz, or lie past the last box, are ignored.
    if (box < 1 || box > answerBoxCount(rec)) return;
    int perQuestion = answersPerQuestionOf(rec);
    int question = questionOfBox(box, perQuestion);
    QuestionNode* node = questionAt(rec, question);
    if (!node) return;

    // The label's current word is read before grading so that an unchanged verdict can stop here
    // without touching the score, hints or pictures.
    char current[kWordLimit] = "";
    GetDlgItemTextA(panel, kFeedbackLabelBaseId + box, current, kWordLimit);
    char typed[kTextSize] = "";
    GetDlgItemTextA(panel, boxId, typed, kTextSize);
    Verdict verdict = gradeAnswer(expectedAnswer(*node, answerOfBox(box, perQuestion)), typed, platformTextsEqual);
    // found is set on an exact long answer even when the word does not change.
    if (verdict.exactLong) node->found = 1;
    if (std::strcmp(verdict.word, current) == 0) return;

    SetDlgItemTextA(panel, kFeedbackLabelBaseId + box, verdict.word);
    if (std::strcmp(verdict.word, kWordRight) == 0) applyChangedWord(rec, panel, *node, question);
    else applyLostWord(rec, panel, question);
}

void updateScore(QuizRecord& rec, HWND panel) {
    int perQuestion = answersPerQuestionOf(rec);
    int questions = questionCountOf(rec);
    int solved = 0;
    for (int q = 1; q <= questions; ++q) {
        bool all = true;
        // The inner loop stops at a question's first label that does not read right.
        for (int b = 1; b <= perQuestion && all; ++b) all = labelReadsRight(panel, (q - 1) * perQuestion + b);
        if (all) ++solved;
    }
    char score[32];
    // Two answers per question with labels 1, 2 and 3 right but 4 wrong gives solved 1 and the
    // text " 1 / N".
    wsprintfA(score, " %d / %d", solved, rec.questionCount);
    SetDlgItemTextA(rec.headerPanel, kScoreLabelId, score);
    // codes is indexed from 0, so one solved question shows codes[0].
    SetDlgItemTextA(rec.headerPanel, kCodeBoxId, solved >= 1 ? rec.codes[solved - 1] : kNoCode);
    relayoutRows(rec);
}
