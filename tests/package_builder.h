/*
 * QuestionBlock::bytes lays out a question block field by field, ending each text with '|', with
 * the mode, count and colour values as single bytes. codeBlock and linkBlockText build the other
 * two blocks, and bytesOf turns any of these texts into a byte vector.
 */
#pragma once
// Expanded quiz package blocks, written field by field, for the parser and loader tests.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace packagetest {

struct Question {
    std::string answer1, answer2, prompt, hint, secondHint;
};

struct QuestionBlock {
    uint8_t modeByte = 1;  // mode + 1
    // Setting this lets a block claim a count different from its list of questions; only the low 8
    // bits of the count are written.
    int storedCount = -1;  // the count byte; -1: the number of questions below
    uint8_t answersPerQuestion = 1;
    std::string title = "Titre", author = "Auteur", explanations = "Explications";
    std::string answer1Label = "Nom", answer2Label = "Date";
    std::vector<Question> questions;
    uint8_t answerMode = 0;
    uint8_t red = 10, green = 20, blue = 30;

    std::string bytes() const {
        std::string b = "Q";
        b += static_cast<char>(modeByte);
        b += static_cast<char>(storedCount < 0 ? questions.size() : static_cast<size_t>(storedCount));
        b += static_cast<char>(answersPerQuestion);
        for (const std::string* field : {&title, &author, &explanations, &answer1Label, &answer2Label})
            b += *field + '|';
        for (const Question& q : questions) {
            b += q.answer1 + '|';
            if (answersPerQuestion == 2) b += q.answer2 + '|';
            b += q.prompt + '|';
        }
        b += static_cast<char>(answerMode);
        // Answer modes 1, 2 and 4 add one hint per question, and modes 3 and 6 add a hint and a
        // second hint. Any other mode writes no hint text, so hints set on the questions are then
        // left out.
        bool one = answerMode == 1 || answerMode == 2 || answerMode == 4;
        bool two = answerMode == 3 || answerMode == 6;
        for (const Question& q : questions) {
            if (one || two) b += q.hint + '|';
            if (two) b += q.secondHint + '|';
        }
        b += static_cast<char>(red);
        b += static_cast<char>(green);
        b += static_cast<char>(blue);
        return b;
    }
};

inline std::string codeBlock(const std::vector<std::string>& codes) {
    std::string b;
    for (const std::string& code : codes) b += code + "\r\n";
    return b;
}

inline std::string linkBlockText(const std::string& link, const std::string& footer) {
    return "TZ" + link + '|' + footer + '|';
}

inline std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace packagetest
