#pragma once
// The one in-memory record of the quiz and of the state of play, and its question list.
#include <cstdint>

#include "core/quiz/win_handles.h"

constexpr int kMaxQuestions = 96;
constexpr int kMaxGridRows = kMaxQuestions / 3;
constexpr int kTextSize = 260;        // 259 characters and the terminating zero
constexpr int kLinkTextSize = 25;     // 24 characters
constexpr int kFooterTextSize = 43;   // 42 characters
constexpr int kTempPrefixSize = 512;  // 511 characters

// One question, in package order. Nodes are made only by appendQuestion.
struct QuestionNode {
    char answer1[kTextSize];
    char answer2[kTextSize];
    char prompt[kTextSize];
    char hint[kTextSize];
    int32_t found;
    QuestionNode* next;
};

// The question list is a member of its own so that it is initialised first and, having its
// own destructor, frees its nodes even when the record's construction is left part-way.
struct QuestionList {
    QuestionNode* firstQuestion = nullptr;
    QuestionNode* lastQuestion = nullptr;

    QuestionList() = default;
    QuestionList(const QuestionList&) = delete;
    QuestionList& operator=(const QuestionList&) = delete;
    ~QuestionList();
    void clear();
};

struct QuizRecord : QuestionList {
    int32_t contentWidth;
    int32_t contentHeight;
    int32_t mode;  // 0 text, 1 picture grid, 2 audio, 3 video
    char title[kTextSize];
    char author[kTextSize];
    char explanations[kTextSize];
    char answer1Label[kTextSize];
    char answer2Label[kTextSize];
    int32_t questionCount;
    int32_t answersPerQuestion;
    char codes[kMaxQuestions][kTextSize];
    int32_t answerMode;
    HFONT panelFont;
    HFONT scoreFont;
    HFONT titleFont;
    int32_t completed;
    HWND questionPanel;
    int32_t rowHeights[kMaxGridRows];
    int32_t hideState[kMaxQuestions + 1];  // by question number, 1 to questionCount
    uint8_t backRed;
    uint8_t backBlue;  // stored red, blue, green; the package gives red, green, blue
    uint8_t backGreen;
    HBRUSH backBrush;
    HBRUSH redBrush;
    HBRUSH orangeBrush;
    HBRUSH amberBrush;
    HBRUSH paleYellowBrush;
    HWND headerPanel;
    char tempPrefix[kTempPrefixSize];
    char linkText[kLinkTextSize];
    char footerText[kFooterTextSize];
};

// Appends one question at the end of the list: hint empty, found 0. Texts longer than 259
// characters are cut.
void appendQuestion(QuestionList& list, const char* answer1, const char* answer2, const char* prompt);

// Question n (from 1) by walking the list; a number past the end gives the last node,
// a number below 1 the first, an empty list none.
QuestionNode* questionAt(const QuestionList& list, int n);

// Sets every field that does not need the platform to its construction default, and zeroes
// the rest. The GDI objects are made by constructQuizRecord (Windows build).
void setRecordDefaults(QuizRecord& rec);

#ifdef _WIN32
// Construction and destruction of the record: defaults plus its eight GDI objects.
void constructQuizRecord(QuizRecord& rec);
void destroyQuizRecord(QuizRecord& rec);
#endif

// Bounded copy: at most size - 1 bytes of src, always terminated. A null or empty
// destination is left alone.
void copyText(char* dest, int size, const char* src);
