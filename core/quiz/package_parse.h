#pragma once
// The quiz package's blocks, once expanded: the fields they hold and how they fill the
// QuizRecord. Portable, so the parsing is tested and fuzzed apart from the resources.
//
// A field is a run of bytes ended by '|' or a zero byte; the terminator is not part of it.
// Expanded blocks carry no terminating zero, so every read here is bounded by the block's
// length: a block that ends early leaves the fields after its end empty and the bytes zero.
// A field longer than its buffer is cut to fit and read past in full, so the fields after
// it stay in place.
#include <cstddef>
#include <cstdint>

#include "core/quiz/quiz_record.h"

// The 21-character key of the PATCH resources. It also serves as the message shown when the
// question block is missing.
extern const char kPackageKey[];

// Resources of type "PATCH" that carry the quiz.
constexpr int kQuestionBlockId = 104;
constexpr int kCodeBlockId = 105;

// Built-in link block: two bytes not read, then linkText and footerText.
void parseLinkBlock(const uint8_t* data, size_t size, QuizRecord& rec);

// Question block: mode, counts, the title texts, the questions (appended to the record's
// list), answerMode, the hints and the background colour. Departures from the format's limits:
// - more than 96 questions: the first 96 are kept and questionCount is 96; the fields of the
//   others are read and dropped, so answerMode, the hints and the colour stay in place;
// - answersPerQuestion other than 2 is stored as 1, which is how such a block is read (one
//   answer field per question).
void parseQuestionBlock(const uint8_t* data, size_t size, QuizRecord& rec);

// Code block: one CR LF line per question into codes. Lines past the end of the block leave
// their entries empty; a line longer than 259 bytes is cut.
void parseCodeBlock(const uint8_t* data, size_t size, QuizRecord& rec);

// Scrambles or unscrambles a stored PATCH block in place: byte 0 is kept, byte i is combined
// by exclusive or with key character (i - 1) mod 21.
void scrambleBlock(uint8_t* data, size_t size);

// The quiz shown when the question block is missing. backBrush is the caller's to replace.
void fillFallbackQuiz(QuizRecord& rec);
