#pragma once
// The authors' quiz description: a UTF-8 TOML file with French keys, one [[question]]
// table per question.
#include <string>

#include "pack/lib/diagnostics.h"
#include "pack/lib/quiz_model.h"

// Reads TOML text into the model. Syntax errors, unknown keys and values of the wrong type
// are reported; limits are left to validateQuiz.
bool readQuizToml(const std::string& text, QuizModel& model, Diagnostics& diags);

// Writes the model (UTF-8 texts) as TOML text that readQuizToml reads back to the same model.
std::string writeQuizToml(const QuizModel& model);

// Reads a background colour written "#RRVVBB" into the model; false, the model unchanged, for
// any other text.
bool readBackgroundColour(const std::string& text, QuizModel& model);

// The names of the kinds of quiz as authors write them ("texte", "images", "audio", "video").
const char* kindName(int mode);
