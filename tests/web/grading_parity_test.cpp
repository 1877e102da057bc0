// The grading table shared with the WebAssembly build (web/tests/core.test.mjs): every row
// graded by the native core with the player's equality must give its word; the node test asks
// the same of the wasm core.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pack/lib/cp1252.h"
#include "core/ui/answer_text.h"
#include "core/ui/locale_equal.h"

namespace {

struct GradingCase {
    int line;
    std::string expected, typed, word;  // UTF-8, as written in the table
};

std::vector<GradingCase> readCases() {
    std::ifstream in(TAMZO_GRADING_CASES);
    std::vector<GradingCase> cases;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream split(text);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (text.back() == '\t') fields.push_back("");
        if (fields.size() != 3) ADD_FAILURE() << "line " << line << " has " << fields.size() << " fields";
        else cases.push_back({line, fields[0], fields[1], fields[2]});
    }
    return cases;
}

TEST(GradingParity, EveryRowOfTheSharedTableGivesItsWord) {
    std::vector<GradingCase> cases = readCases();
    ASSERT_GE(cases.size(), 50u);
    for (const GradingCase& c : cases) {
        Cp1252Result expected = utf8ToCp1252(c.expected), typed = utf8ToCp1252(c.typed);
        ASSERT_TRUE(expected.ok && typed.ok) << "line " << c.line;
        const char* word = gradeAnswer(expected.bytes.c_str(), typed.bytes.c_str(), localeEqual).word;
        EXPECT_EQ(cp1252ToUtf8(word), c.word) << "line " << c.line << ": «" << c.expected << "» typed «" << c.typed << "»";
    }
}

}  // namespace
