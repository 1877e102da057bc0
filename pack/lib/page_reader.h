#pragma once
// A quiz page (written by tamzo-pack html) read back: the package and the media it embeds, as a
// quiz executable's resources hold them, so that unpack takes a page apart as it does a program.
#include <cstdint>
#include <string>
#include <vector>

#include "pack/lib/html_export.h"
#include "pack/lib/quiz_model.h"

// Whether the bytes look like a web page rather than a program (they open with "<").
bool looksLikePage(const std::vector<uint8_t>& bytes);

// The package and the media of a page: question media as "IMG" 400 + n, answer pictures as
// "IMG" 10400 + n with the two 4-bit halves of every byte exchanged (as the player stores them).
// A page that is no quiz page, or whose embedded data is damaged, gives false and a message.
bool readPagePackage(const std::string& page, PagePackage& package, std::string& problem);

// The quiz of a page's package, texts in Windows-1252.
bool readPageQuiz(const PagePackage& package, QuizModel& quiz, std::string& problem);
