// The package loader on real PATCH resources: each case writes its package into a copy of
// this test program and loads it from there; the message boxes it shows are read and answered
// from a watcher thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/quiz/link_block.h"
#include "player/quiz/package_loader.h"
#include "core/quiz/package_parse.h"
#include "tests/package_builder.h"
#include "tests/win32/loader_support.h"
#include "pack/lib/lzw_compress.h"

namespace {

using loadertest::MessageBoxWatcher;
using loadertest::newRecord;
using loadertest::Record;
using loadertest::ShownBox;

// A copy of this program carrying the given PATCH resources, loaded as data.
class PackagedModule {
public:
    // Copies the running executable to a temporary file, adds every patch to the copy as a PATCH
    // resource with the neutral language, commits the update and maps the copy. The return values
    // of these calls are not checked here, so each test asserts that module() is non-null before
    // using it.
    explicit PackagedModule(const std::vector<std::pair<int, std::vector<uint8_t>>>& patches) {
        char self[MAX_PATH] = {}, temp[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        GetTempPathA(MAX_PATH, temp);
        // The process id and this counter together give each copy its own path, so the cases of
        // one loop never share a file.
        static int made = 0;
        path_ = std::string(temp) + "tamzo-package-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++made) + ".exe";
        CopyFileA(self, path_.c_str(), FALSE);
        // FALSE keeps the resources the copy already has, so only the PATCH entries are added to
        // them.
        HANDLE update = BeginUpdateResourceA(path_.c_str(), FALSE);
        for (const auto& patch : patches) {
            UpdateResourceA(update, "PATCH", MAKEINTRESOURCEA(patch.first), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                            const_cast<uint8_t*>(patch.second.data()), static_cast<DWORD>(patch.second.size()));
        }
        // The update must be committed before the copy is loaded, or the mapped module would not
        // yet contain the PATCH resources.
        EndUpdateResourceA(update, FALSE);
        // Loaded as a data file, the copy is mapped only for resource lookup, and none of its code
        // runs.
        module_ = LoadLibraryExA(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    // The mapping is released first, so the file is no longer in use when it is deleted.
    ~PackagedModule() {
        if (module_) FreeLibrary(module_);
        DeleteFileA(path_.c_str());
    }
    // A copy would free the same module and delete the same file a second time.
    PackagedModule(const PackagedModule&) = delete;
    PackagedModule& operator=(const PackagedModule&) = delete;

    HMODULE module() const { return module_; }

private:
    std::string path_;
    HMODULE module_ = nullptr;
};

// Reads the colour back from the brush's LOGBRUSH. Because lb starts zeroed, a failed GetObjectA
// gives black.
COLORREF brushColour(HBRUSH brush) {
    LOGBRUSH lb = {};
    GetObjectA(brush, sizeof lb, &lb);
    return lb.lbColor;
}

// expectSampleQuestions expects mode 1 from modeByte 2, so the loader does not store this byte as
// it stands.
packagetest::QuestionBlock sampleQuiz() {
    packagetest::QuestionBlock block;
    block.modeByte = 2;
    block.answersPerQuestion = 2;
    block.answerMode = 3;
    block.title = "Capitales d'\xC9t\xE9";
    block.red = 12;
    block.green = 34;
    block.blue = 56;
    block.questions = {{"Paris", "France", "Q1", "indice 1", "x"},
                       {"Rome", "Italie", "Q2", "indice 2", "y"},
                       {"Berne", "Suisse", "Q3", "indice 3", "z"}};
    return block;
}

// The text is compressed first and only then scrambled, in place, so the scrambling covers the
// compressed bytes.
std::vector<uint8_t> stored(const std::string& expanded, bool scrambled) {
    std::vector<uint8_t> bytes = lzwCompress(expanded);
    if (scrambled) scrambleBlock(bytes.data(), bytes.size());
    return bytes;
}

std::vector<uint8_t> storedQuestions(bool scrambled) { return stored(sampleQuiz().bytes(), scrambled); }

// The empty middle code checks that an empty entry keeps its place, so codes[2] still holds the
// third code.
std::vector<uint8_t> storedCodes(bool scrambled) {
    return stored(packagetest::codeBlock({"code un", "", "code trois"}), scrambled);
}

// The watcher is running before the load starts, so every message box the loader shows is
// captured, and stop() returns them.
std::vector<ShownBox> load(QuizRecord& rec, HMODULE module, const uint8_t* linkBytes = linkBlock) {
    MessageBoxWatcher watcher;
    loadQuizPackageFrom(rec, module, linkBytes);
    return watcher.stop();
}

// questionAt counts from 1, so questionAt(rec, 3) is the third sample question (Berne). The link
// and footer texts come from the link block, not from the question block.
void expectSampleQuestions(const QuizRecord& rec) {
    EXPECT_EQ(rec.mode, 1);
    EXPECT_EQ(rec.questionCount, 3);
    EXPECT_EQ(rec.answersPerQuestion, 2);
    EXPECT_EQ(rec.answerMode, 3);
    EXPECT_STREQ(rec.title, "Capitales d'\xC9t\xE9");
    EXPECT_STREQ(rec.linkText, "tamzo.fr");
    EXPECT_STREQ(rec.footerText, "Tamzo, lecteur de quiz");
    ASSERT_NE(questionAt(rec, 3), nullptr);
    EXPECT_STREQ(questionAt(rec, 3)->answer1, "Berne");
    EXPECT_STREQ(questionAt(rec, 3)->answer2, "Suisse");
    EXPECT_STREQ(questionAt(rec, 3)->hint, "indice 3");
    EXPECT_EQ(brushColour(rec.backBrush), RGB(12, 34, 56));
}

// Both storage forms must load the same record. Streaming scrambled into each failure message
// tells the two passes apart.
TEST(PackageLoader, PlainAndScrambledPackagesLoadWithoutMessages) {
    for (bool scrambled : {false, true}) {
        // Resource 104 holds the question block and resource 105 holds the code block.
        PackagedModule packaged({{104, storedQuestions(scrambled)}, {105, storedCodes(scrambled)}});
        ASSERT_NE(packaged.module(), nullptr);
        Record rec = newRecord();
        EXPECT_TRUE(load(*rec, packaged.module()).empty()) << scrambled;
        expectSampleQuestions(*rec);
        EXPECT_STREQ(rec->codes[0], "code un") << scrambled;
        EXPECT_STREQ(rec->codes[1], "") << scrambled;
        EXPECT_STREQ(rec->codes[2], "code trois") << scrambled;
    }
}

// This test program carries no PATCH resource: the player's own path shows the key as its
// message and falls back to the placeholder quiz.
TEST(PackageLoader, MissingQuestionBlockGivesTheFallbackQuiz) {
    // This path takes no module argument and reads the test program itself.
    Record rec = newRecord();
    MessageBoxWatcher watcher;
    loadQuizPackage(*rec);
    std::vector<ShownBox> boxes = watcher.stop();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Tamzo");
    EXPECT_EQ(boxes[0].text, "Yyrikwi fzy llsvvnjpr");
    EXPECT_EQ(boxes[0].buttons, 1);
    EXPECT_STREQ(rec->linkText, "tamzo.fr");
    EXPECT_STREQ(rec->explanations, "Explications du tamzo");
    EXPECT_EQ(rec->questionCount, 7);
    EXPECT_EQ(rec->mode, 1);
    // The fallback's seventh question resolves to the same node as its second.
    EXPECT_EQ(questionAt(*rec, 7), questionAt(*rec, 2));
    EXPECT_EQ(brushColour(rec->backBrush), RGB(51, 102, 255));
}

TEST(PackageLoader, BlocksThatDoNotExpand) {
    const std::vector<uint8_t> garbage(40, 0x00);  // codes 0 for ever: no end code
    // A link block of kLinkBlockSize zero bytes, which the loader cannot decode.
    const std::vector<uint8_t> noLink(kLinkBlockSize, 0x00);
    // Each case gives the single message expected and the record fields that must hold after it.
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::vector<uint8_t>>> patches;
        const uint8_t* linkBytes;
        const char* message;
        int questionCount;
        const char* title;
        const char* linkText;
        const char* firstCode;
    };
    // The cases show how far loading gets before each failure. A bad link block leaves no
    // questions and an empty link text; a bad question block keeps the link text; a missing or bad
    // code block keeps all three questions. A plain code block beside a scrambled question block
    // also fails, so both blocks must be stored the same way. The literals are split after \xE9
    // because the next letter, c, is a hex digit and would otherwise join the escape.
    const Case cases[] = {
        {"link block", {{104, storedQuestions(false)}, {105, storedCodes(false)}}, noLink.data(),
         "Erreur dans le d\xE9" "cryptage", 0, "Nom du tamzo", "", ""},
        {"question block", {{104, garbage}, {105, storedCodes(false)}}, linkBlock,
         "Erreur dans le d\xE9" "cryptage des reponses", 0, "Nom du tamzo", "tamzo.fr", ""},
        {"code block missing", {{104, storedQuestions(false)}}, linkBlock,
         "Erreur dans le d\xE9" "cryptage des codes", 3, "Capitales d'\xC9t\xE9", "tamzo.fr", ""},
        {"code block", {{104, storedQuestions(true)}, {105, garbage}}, linkBlock,
         "Erreur dans le d\xE9" "cryptage des codes", 3, "Capitales d'\xC9t\xE9", "tamzo.fr", ""},
        {"code block stored plain beside a scrambled question block",
         {{104, storedQuestions(true)}, {105, storedCodes(false)}}, linkBlock,
         "Erreur dans le d\xE9" "cryptage des codes", 3, "Capitales d'\xC9t\xE9", "tamzo.fr", ""},
    };
    // Each case gets a fresh module and record, and c.name tags every failure.
    for (const Case& c : cases) {
        PackagedModule packaged(c.patches);
        ASSERT_NE(packaged.module(), nullptr) << c.name;
        Record rec = newRecord();
        std::vector<ShownBox> boxes = load(*rec, packaged.module(), c.linkBytes);
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].caption, "Tamzo") << c.name;
        EXPECT_EQ(boxes[0].text, c.message) << c.name;
        EXPECT_EQ(boxes[0].buttons, 1) << c.name;
        EXPECT_EQ(rec->questionCount, c.questionCount) << c.name;
        EXPECT_STREQ(rec->title, c.title) << c.name;
        EXPECT_STREQ(rec->linkText, c.linkText) << c.name;
        EXPECT_STREQ(rec->codes[0], c.firstCode) << c.name;
    }
}

}  // namespace
