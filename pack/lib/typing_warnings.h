#pragma once
// Warnings about answers that players cannot type, or will mistype, on a French keyboard.
#include <string>

#include "pack/lib/diagnostics.h"

// The player's normalisation of an answer (Windows-1252): leading and trailing spaces
// dropped, runs of spaces made one, a-z and bytes 224 to 255 lowered by 32 (made upper case).
std::string normalizedAnswer(const std::string& cp1252);

// answer: Windows-1252 bytes. Warns about typographic quotes, non-breaking spaces,
// characters a French keyboard cannot type directly, and answers so short that only an
// exact match counts.
void warnAboutTyping(const std::string& answer, int question, const std::string& field, Diagnostics& diags);

// answer: Windows-1252 bytes of a quiz of kind `mode` (0 text, else a grid). Warns when the
// shortest text that the player grades right is longer than an answer box of the grid takes
// (it cannot be typed), or than the progress file gives back (it is no longer right at the
// next start).
void warnAboutAnswerLength(const std::string& answer, int mode, int question, const std::string& field,
                           Diagnostics& diags);
