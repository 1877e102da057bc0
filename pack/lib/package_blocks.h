#pragma once
// The three blocks of a quiz package: their expanded bytes, compression, scrambling, and
// reading them back (for unpack).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pack/lib/quiz_model.h"

constexpr size_t kMaxExpandedBlock = 120000;     // the player's output buffer
constexpr size_t kMaxCompressedBlock = 65535;    // the player reads with a 16-bit position

// The expanded blocks of a model holding Windows-1252 texts.
std::string questionBlockText(const QuizModel& quiz);
std::string codeBlockText(const QuizModel& quiz);
std::string linkBlockText(const QuizModel& quiz);

// The player's PATCH scrambling (core/quiz/package_parse.h) over a whole stored block.
void scrambleBlock(std::vector<uint8_t>& block);

struct CompressedPackage {
    std::vector<uint8_t> questions;  // PATCH 104
    std::vector<uint8_t> codes;      // PATCH 105
    std::array<uint8_t, kPackLinkBlockBytes> link{};
};

// Compresses the three blocks and scrambles the PATCH blocks when asked. Gives false and a
// message when a block breaks the player's limits (the link block must fit in 70 bytes).
bool compressPackage(const QuizModel& quiz, bool scramble, CompressedPackage& out, std::string& problem);

// Reading back. Each fills the fields its block holds and gives false, with a message, for
// a block that does not expand or ends before its last field.
bool readQuestionBlock(const std::vector<uint8_t>& stored, QuizModel& quiz, bool& scrambled, std::string& problem);
bool readCodeBlock(const std::vector<uint8_t>& stored, bool scrambled, QuizModel& quiz, std::string& problem);
bool readLinkBlock(const uint8_t* stored, size_t size, QuizModel& quiz, std::string& problem);
