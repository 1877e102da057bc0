#pragma once
// One quiz as the authoring tool sees it. The same structure holds the authors' UTF-8 texts
// (read from the TOML file) and, after conversion, the player's Windows-1252 texts.
#include <cstdint>
#include <string>
#include <vector>

#include "core/quiz/link_block.h"

constexpr int kPackMaxQuestions = 96;
constexpr size_t kPackMaxText = 259;    // bytes of a text after conversion
constexpr size_t kPackMaxLink = 24;
constexpr size_t kPackMaxFooter = 42;
constexpr size_t kPackLinkBlockBytes = kLinkBlockSize;  // the player's .tzlink section

struct QuizQuestion {
    std::vector<std::string> answers;  // 1 or 2, the same count for every question
    std::string prompt;
    std::string hint;
    std::string secondText;  // answer modes 3 and 6 carry it; the player skips it
    // Media files, as written by the author (relative to the TOML file's folder).
    std::string picture;        // picture quiz: JPEG or PNG
    std::string clip;           // audio or video quiz
    std::string answerPicture;  // shown once solved (answer modes 1, 3, 6)
};

struct QuizModel {
    int mode = 0;  // 0 text, 1 picture grid, 2 audio, 3 video
    int answerMode = 0;
    std::string title;
    std::string author;
    std::string explanations;
    std::string answer1Label;
    std::string answer2Label;
    std::string linkText;
    std::string footerText;
    uint8_t backRed = 90;
    uint8_t backGreen = 95;
    uint8_t backBlue = 150;
    std::vector<QuizQuestion> questions;
    std::vector<std::string> codes;  // codes[n - 1] is shown once n questions are solved

    int answersPerQuestion() const {
        return questions.empty() ? 1 : static_cast<int>(questions.front().answers.size());
    }
};

// Answer modes whose package section carries one or two texts per question.
inline bool answerModeCarriesHint(int answerMode) {
    return answerMode >= 1 && answerMode <= 6 && answerMode != 5;
}
inline bool answerModeCarriesSecondText(int answerMode) { return answerMode == 3 || answerMode == 6; }
// Answer modes whose hint line the player shows.
inline bool answerModeShowsHint(int answerMode) { return answerModeCarriesHint(answerMode) && answerMode != 1; }
// Answer modes that reveal an answer picture when a question is solved.
inline bool answerModeShowsAnswerPicture(int answerMode) {
    return answerMode == 1 || answerMode == 3 || answerMode == 6;
}
