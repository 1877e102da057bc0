#pragma once
// A plain-text dump of everything the package put into a QuizRecord, one "name=value" line
// per field, texts as Windows-1252 bytes. The native and the WebAssembly builds of the
// loader are compared through it.
#include <string>

#include "core/quiz/package_sequence.h"

std::string dumpQuizRecord(const QuizRecord& rec, PackageLoadResult result);
