#pragma once
// The file handling and quiz loading that the commands of tamzo-pack share.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pack/lib/diagnostics.h"
#include "pack/lib/picture_policy.h"
#include "pack/lib/quiz_model.h"

// Exit codes of every command: 0 done, 1 the quiz or the player was refused, 2 a file could
// not be read or written.
constexpr int kExitRefused = 1;
constexpr int kExitFiles = 2;

// What unpack and html read, and so the most build writes; the player given to build is far
// smaller than this (the real one is about 2 MB).
constexpr uintmax_t kMaxInputFile = 256u * 1024 * 1024;
constexpr uintmax_t kMaxPlayerFile = 32u * 1024 * 1024;

// The whole file, at most limit bytes.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& problem,
                   uintmax_t limit = kMaxInputFile);
// Prints "file: erreur: problem" and gives code.
int fail(std::ostream& err, const std::string& file, const std::string& problem, int code);
struct NamedFile {
    std::string path;  // UTF-8
    std::string role;  // "la description du quiz", for messages
};

// Whether each output is a file of its own: none may name one of the inputs or an earlier
// output by any spelling (links, another path to it, and on Windows case and trailing dots
// or spaces). Otherwise names the output and the problem.
bool outputsNameNoInput(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs,
                        std::string& file, std::string& problem);

// The media files a quiz description names, as inputs.
std::vector<NamedFile> mediaInputs(const QuizModel& quiz, const std::string& quizPath);

// Reads, checks and converts a quiz description (Windows-1252 texts after it). Gives the
// exit code of a failure, or 0.
int loadQuiz(const std::string& quizPath, QuizModel& converted, Diagnostics& diags, std::ostream& err,
             PicturePolicy pictures = PicturePolicy::prepare);
