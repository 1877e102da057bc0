// A quiz page taken apart again: unpack reads a page as it reads the program it came from, and a
// damaged or foreign page gives a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "pack/lib/html_export.h"
#include "pack/lib/pack_commands.h"
#include "pack/lib/page_reader.h"
#include "pack/lib/page_template.h"
#include "tests/native/pack/pe_fixture.h"

namespace fs = std::filesystem;

namespace {

// Gives an empty folder under the temp directory named after the test; anything already in it is
// removed first.
fs::path scratch(const char* name) {
    fs::path dir = fs::temp_directory_path() / (std::string("tamzo-page-reader-") + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Pairs each top-level file name with its bytes, sorted by name so two folders compare equal
// whatever order the directory listing gives.
std::vector<std::pair<std::string, std::vector<uint8_t>>> filesIn(const fs::path& dir) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const auto& entry : fs::directory_iterator(dir)) files.push_back({entry.path().filename().string(), readBytes(entry.path().string())});
    std::sort(files.begin(), files.end());
    return files;
}

TEST(PageReader, APageUnpacksToTheFolderOfItsProgram) {
    if (kPageTemplateSize == 0) GTEST_SKIP() << "this build carries no page template";
    fs::path dir = scratch("round-trip");
    std::ostringstream err;
    BuildOptions options{TAMZO_PACK_TEST_DATA "/images/quiz.toml", (dir / "quiz.exe").string(), TAMZO_FIXTURE_PLAYER, true, ""};
    ASSERT_EQ(buildCommand(options, err), 0) << err.str();
    // The page is written twice, first from the quiz file and then from the built program; each
    // time, unpacking the page must give the same files as unpacking the program.
    for (const char* input : {TAMZO_PACK_TEST_DATA "/images/quiz.toml", "quiz.exe"}) {
        // A leading '/' marks an absolute path; any other input is taken inside the test folder.
        std::string from = input[0] == '/' ? input : (dir / input).string();
        ASSERT_EQ(htmlCommand(from, (dir / "quiz.html").string(), err), 0) << err.str();
        // Both output folders are removed first, so a pass never compares against files left by
        // the previous one.
        fs::remove_all(dir / "from-exe");
        fs::remove_all(dir / "from-page");
        ASSERT_EQ(unpackCommand((dir / "quiz.exe").string(), (dir / "from-exe").string(), err), 0) << err.str();
        ASSERT_EQ(unpackCommand((dir / "quiz.html").string(), (dir / "from-page").string(), err), 0) << err.str();
        EXPECT_EQ(filesIn(dir / "from-page"), filesIn(dir / "from-exe")) << input;
    }
    fs::remove_all(dir);
}

TEST(PageReader, DamagedAndForeignPagesAreRefusedWithAMessage) {
    // 96 base64 characters decode to 72 bytes, two more than the link block's 70; goodLink is 92
    // characters (69 bytes) plus "AA==" (1 byte), so 70.
    const std::string link70(96, 'A');  // 72 bytes once decoded: one group too many
    const std::string goodLink = std::string(92, 'A') + "AA==";  // 70 bytes
    // page gives a minimal page holding the two JSON script elements the reader looks up by id;
    // blocks gives the package object with the chosen link and empty question and code blocks.
    auto page = [](const std::string& package, const std::string& media) {
        return "<!DOCTYPE html><script type=\"application/json\" id=\"tamzo-package\">" + package +
               "</script><script type=\"application/json\" id=\"tamzo-media\">" + media + "</script>";
    };
    auto blocks = [&](const std::string& link) { return "{\"link\":\"" + link + "\",\"questions\":\"\",\"codes\":\"\"}"; };
    // The refusals share three messages: no quiz data found, damaged package data (bad JSON, wrong
    // link size, bad base64) and bad media. Media keys q0 and a97 are refused while q1 is read,
    // and each entry must be an object holding data. The page cut at 120 characters leaves a
    // script element open.
    struct Case {
        const char* what;
        std::string page;
        const char* says;
    } cases[] = {
        {"no quiz data", "<!DOCTYPE html><p>bonjour</p>", "pas une page de quiz"},
        {"unclosed element", page(blocks(goodLink), "{}").substr(0, 120), "pas une page de quiz"},
        {"not JSON", page("{link:", "{}"), "abimee"},
        {"link of the wrong size", page(blocks(link70), "{}"), "abimee"},
        {"base64 with a stray character", page(blocks(std::string(91, 'A') + "*AA=="), "{}"), "abimee"},
        {"padding in the middle", page(blocks("AA==" + std::string(92, 'A')), "{}"), "abimee"},
        {"media of question 0", page(blocks(goodLink), "{\"q0\":{\"data\":\"\"}}"), "media"},
        {"media of question 97", page(blocks(goodLink), "{\"a97\":{\"data\":\"\"}}"), "media"},
        {"media that is no object", page(blocks(goodLink), "{\"q1\":[1,2]}"), "media"},
        {"media without data", page(blocks(goodLink), "{\"q1\":{\"type\":\"image/png\"}}"), "media"},
    };
    for (const Case& c : cases) {
        PagePackage package;
        std::string problem;
        EXPECT_FALSE(readPagePackage(c.page, package, problem)) << c.what;
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": " << problem;
    }
    // Well-formed data whose blocks are empty: read, then refused by the block readers.
    PagePackage package;
    std::string problem;
    // "AAE=" decodes to the two bytes 0 and 1 checked below.
    ASSERT_TRUE(readPagePackage(page(blocks(goodLink), "{\"q1\":{\"data\":\"AAE=\"}}"), package, problem)) << problem;
    EXPECT_EQ(package.media.size(), 1u);
    EXPECT_EQ(package.media[0].data, (std::vector<uint8_t>{0, 1}));
    QuizModel quiz;
    EXPECT_FALSE(readPageQuiz(package, quiz, problem));
    EXPECT_FALSE(problem.empty());
}

}  // namespace
