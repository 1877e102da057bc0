/*
 * Implements the bounded text copy, the singly linked question list that owns its nodes, and the
 * reset of the record to its defaults. Nodes are added only at lastQuestion and deleted only by
 * QuestionList::clear, which both the destructor and setRecordDefaults call.
 */
#include "core/quiz/quiz_record.h"

#include <cstring>

void copyText(char* dest, int size, const char* src) {
    if (!dest || size <= 0) return;
    int n = 0;
    if (src) {
        while (n < size - 1 && src[n] != '\0') ++n;
        std::memcpy(dest, src, static_cast<size_t>(n));
    }
    dest[n] = '\0';
}

QuestionList::~QuestionList() { clear(); }

void QuestionList::clear() {
    QuestionNode* node = firstQuestion;
    while (node) {
        QuestionNode* next = node->next;
        delete node;
        node = next;
    }
    firstQuestion = nullptr;
    lastQuestion = nullptr;
}

void appendQuestion(QuestionList& list, const char* answer1, const char* answer2, const char* prompt) {
    // Value-initialised: every byte zero, so hint is empty, found 0 and next none.
    QuestionNode* node = new QuestionNode();
    copyText(node->answer1, kTextSize, answer1);
    copyText(node->answer2, kTextSize, answer2);
    copyText(node->prompt, kTextSize, prompt);
    // Linking after the old tail keeps package order; on the first append both ends point at the
    // new node.
    if (list.lastQuestion) list.lastQuestion->next = node;
    if (!list.firstQuestion) list.firstQuestion = node;
    list.lastQuestion = node;
}

QuestionNode* questionAt(const QuestionList& list, int n) {
    QuestionNode* node = list.firstQuestion;
    for (int i = 1; node && i < n && node->next; ++i) node = node->next;
    return node;
}

void setRecordDefaults(QuizRecord& rec) {
    rec.clear();
    copyText(rec.title, kTextSize, "Nom du tamzo");
    copyText(rec.author, kTextSize, "Createur tamzo");
    rec.mode = 0;
    rec.questionCount = 2;
    rec.backRed = 90;
    rec.backGreen = 95;
    rec.backBlue = 150;
    rec.answerMode = 0;
    rec.answersPerQuestion = 1;
    rec.completed = 0;
    for (int32_t& state : rec.hideState) state = 0;
    rec.tempPrefix[0] = '\0';
}
