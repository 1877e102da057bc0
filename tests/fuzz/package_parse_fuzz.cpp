// Fuzzes the package parser with arbitrary expanded blocks: the record must come out
// consistent, every text terminated inside its buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "core/quiz/package_parse.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// A text counts as terminated only with a zero byte inside its buffer, so reading it as a C string
// stays within size bytes.
void checkText(const char* text, size_t size) { check(std::memchr(text, 0, size) != nullptr); }

}  // namespace

// The three parsers run in turn over the same bytes into one defaulted record, so each must leave
// it consistent whatever the others wrote.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto rec = std::make_unique<QuizRecord>();
    setRecordDefaults(*rec);
    parseLinkBlock(data, size, *rec);
    parseQuestionBlock(data, size, *rec);
    parseCodeBlock(data, size, *rec);

    check(rec->questionCount >= 0 && rec->questionCount <= kMaxQuestions);
    check(rec->answersPerQuestion == 1 || rec->answersPerQuestion == 2);
    checkText(rec->linkText, sizeof rec->linkText);
    checkText(rec->footerText, sizeof rec->footerText);
    for (const char* text : {rec->title, rec->author, rec->explanations, rec->answer1Label, rec->answer2Label})
        checkText(text, kTextSize);
    for (const auto& code : rec->codes) checkText(code, sizeof code);
    int nodes = 0;
    // Walks the question list counting nodes, which must equal questionCount; a freshly parsed
    // question must never be marked found.
    for (QuestionNode* node = rec->firstQuestion; node; node = node->next, ++nodes) {
        for (const char* text : {node->answer1, node->answer2, node->prompt, node->hint}) checkText(text, kTextSize);
        check(node->found == 0);
    }
    check(nodes == rec->questionCount);
    return 0;
}
