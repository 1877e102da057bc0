// Fuzzes the reader of the quiz description, the file authors write by hand and
// collaborators send: any bytes give a refusal with a message or a checked quiz, and a quiz
// that reads without error reads back the same after being written out again (what unpack
// writes is read by build). toml++ runs here with its own assertions on.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pack/lib/quiz_check.h"
#include "pack/lib/quiz_toml.h"

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "quiz_toml_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    QuizModel model;
    Diagnostics diags("quiz.toml");
    bool read = readQuizToml(text, model, diags);
    check(read != diags.hasErrors(), "a refusal without an error, or an error without a refusal");
    if (!read) return 0;
    validateQuiz(model, diags);

    QuizModel again;
    Diagnostics againDiags("quiz.toml");
    check(readQuizToml(writeQuizToml(model), again, againDiags), "the written description does not read back");
    check(writeQuizToml(again) == writeQuizToml(model), "the written description reads back changed");
    return 0;
}
