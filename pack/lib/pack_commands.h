#pragma once
// The three commands of tamzo-pack. Each prints its messages to err and gives the process
// exit code: 0 done, 1 the quiz or the player was refused, 2 a file could not be read or written.
#include <ostream>
#include <string>

#include "pack/lib/picture_policy.h"

struct BuildOptions {
    std::string quizPath;    // QUIZ.toml
    std::string outputPath;  // OUT.exe
    std::string playerPath;  // the player to copy
    bool scramble = true;
    std::string depfilePath;  // optional: a make-style list of the files the output depends on
    PicturePolicy pictures = PicturePolicy::prepare;
};

int buildCommand(const BuildOptions& options, std::ostream& err);
int checkCommand(const std::string& quizPath, std::ostream& err);
// Refuses to replace a file already in outputDir unless force is set.
int unpackCommand(const std::string& packedPath, const std::string& outputDir, std::ostream& err, bool force = false);
