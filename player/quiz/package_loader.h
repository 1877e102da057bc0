#pragma once
#include <windows.h>

#include <cstdint>

#include "core/quiz/quiz_record.h"

// Reads the quiz that this executable carries into the record. Failures are shown and
// absorbed: the record is usable afterwards in every case (questionCount 0: nothing to play).
void loadQuizPackage(QuizRecord& rec);

// The same with the PATCH resources of `module` and the 70-byte link block at `linkBlock`:
// loadQuizPackage passes this executable and its built-in block. Tests pass packages written
// into copies of themselves.
void loadQuizPackageFrom(QuizRecord& rec, HMODULE module, const uint8_t* linkBlock);
