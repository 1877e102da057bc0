#pragma once
// The file handling and quiz loading that the commands of tamzo-pack share.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pack/lib/diagnostics.h"
#include "pack/lib/quiz_model.h"

// Exit codes of every command: 0 done, 1 the quiz or the player was refused, 2 a file could
// not be read or written.
constexpr int kExitRefused = 1;
constexpr int kExitFiles = 2;

constexpr uintmax_t kMaxInputFile = 256u * 1024 * 1024;

// The whole file, at most limit bytes.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& problem,
                   uintmax_t limit = kMaxInputFile);
// Prints "file: erreur: problem" and gives code.
int fail(std::ostream& err, const std::string& file, const std::string& problem, int code);
// Reads, checks and converts a quiz description (Windows-1252 texts after it). Gives the
// exit code of a failure, or 0.
int loadQuiz(const std::string& quizPath, QuizModel& converted, Diagnostics& diags, std::ostream& err);
