/*
 * Tests the pack tool's commands end to end on real files: build, unpack, check and html each take
 * paths and an error stream and return an exit code. The PackCommands fixture gives each test its
 * own empty temporary folder and one error stream that collects every command's messages, so later
 * assertions search text written by several earlier calls. partsOf reads a built program back
 * through the PE reader to compare its resources and link bytes. writePackedQuiz packs a QuizModel
 * directly with compressPackage and packPlayer, so unpack can be fed packages that build itself
 * would refuse.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/native/pack/pe_fixture.h"
#include "pack/lib/html_export.h"
#include "pack/lib/pack_commands.h"
#include "pack/lib/package_blocks.h"
#include "pack/lib/packed_player.h"
#include "pack/lib/pe_writer.h"

namespace fs = std::filesystem;

namespace {

class PackCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name joins the run's random seed and the test name, so tests in one run, and
        // runs with different seeds, never share a folder; anything left by an earlier run with
        // the same seed is removed before the folder is created.
        dir_ = fs::temp_directory_path() / ("tamzo-pack-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Builds with the player named by TAMZO_FIXTURE_PLAYER, scrambling unless told otherwise, and
    // returns the command's exit code; messages go to err_, which is never cleared here, so they
    // pile up over a test.
    int build(const std::string& toml, const std::string& out, bool scramble = true) {
        BuildOptions options{toml, out, TAMZO_FIXTURE_PLAYER, scramble, ""};
        return buildCommand(options, err_);
    }

    // The temporary ofstream closes at the end of the statement, so the file is complete before
    // the next call reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(path(name)) << text; }

    fs::path dir_;
    std::ostringstream err_;
};

// What a built program carries for the quiz: its resource entries in the order the reader returns
// them, and the fixed-size block from its link section.
struct QuizParts {
    std::vector<ResourceEntry> resources;
    std::array<uint8_t, kPackLinkBlockBytes> link{};
};

// Uses EXPECT rather than ASSERT because a gtest ASSERT cannot return from a function with a
// value; a failed read is recorded and the partly filled parts are still returned, so the caller's
// comparisons fail as well.
QuizParts partsOf(const std::string& exe) {
    QuizParts parts;
    PeImage image;
    std::string problem;
    EXPECT_TRUE(readPeImage(readBytes(exe), image, problem)) << exe << ": " << problem;
    EXPECT_TRUE(readResources(image, parts.resources, problem)) << problem;
    EXPECT_TRUE(readLinkSection(image, parts.link, problem)) << problem;
    return parts;
}

// Round trip: build, unpack to a folder, then build again from the unpacked quiz.toml; the two
// programs must agree resource by resource, in link bytes and finally byte for byte. Both scramble
// settings run, each unpacking into its own folder so the two passes never share one.
TEST_F(PackCommands, BuildUnpackBuildGivesTheSameBlocksAndMedia) {
    for (bool scramble : {true, false}) {
        std::string first = path("first.exe"), second = path("second.exe"),
                    unpacked = path(scramble ? "unpacked-scrambled" : "unpacked");
        ASSERT_EQ(build(TAMZO_PACK_TEST_DATA "/images/quiz.toml", first, scramble), 0) << err_.str();
        ASSERT_EQ(unpackCommand(first, unpacked, err_), 0) << err_.str();
        ASSERT_EQ(build(unpacked + "/quiz.toml", second, scramble), 0) << err_.str();
        QuizParts a = partsOf(first), b = partsOf(second);
        EXPECT_EQ(a.link, b.link);
        ASSERT_EQ(a.resources.size(), b.resources.size());
        for (size_t i = 0; i < a.resources.size(); ++i) {
            EXPECT_EQ(a.resources[i].type.describe() + "/" + a.resources[i].name.describe(),
                      b.resources[i].type.describe() + "/" + b.resources[i].name.describe());
            EXPECT_EQ(a.resources[i].data, b.resources[i].data) << a.resources[i].name.describe();
        }
        // The whole-file comparison comes after the per-part ones, so a difference is first
        // reported in the part where it lies.
        EXPECT_EQ(readBytes(first), readBytes(second));
    }
}

// Each case must return its code and leave neither out.exe nor out.exe.partiel behind; the table
// gives 1 for a file that is read but refused and 2 for a path that does not exist.
TEST_F(PackCommands, AFailedRunLeavesNoOutputFile) {
    // bad.toml and good.toml differ only in the answer of question 1, which is why the message
    // checked below names that answer.
    write("bad.toml", "titre = \"x\"\n[[question]]\nreponse = \"a|b\"\n");
    write("good.toml", "titre = \"x\"\n[[question]]\nreponse = \"Paris\"\n");
    // Starts with the MZ signature and has nothing usable after it, so it fails as a player and
    // not as an absent file.
    write("not-a-player.exe", "MZ but nothing else");
    struct Case {
        const char* what;
        std::string toml;
        std::string player;
        int code;
    } cases[] = {
        {"bad quiz", path("bad.toml"), TAMZO_FIXTURE_PLAYER, 1},
        {"missing quiz", path("absent.toml"), TAMZO_FIXTURE_PLAYER, 2},
        {"bad player", path("good.toml"), path("not-a-player.exe"), 1},
        {"missing player", path("good.toml"), path("absent.exe"), 2},
    };
    for (const Case& c : cases) {
        BuildOptions options{c.toml, path("out.exe"), c.player, true, ""};
        EXPECT_EQ(buildCommand(options, err_), c.code) << c.what;
        EXPECT_FALSE(fs::exists(path("out.exe"))) << c.what;
        EXPECT_FALSE(fs::exists(path("out.exe.partiel"))) << c.what;
    }
    // Messages name the file, then the place in the quiz, then the level; since err_ holds every
    // case's output, the order between cases does not matter here.
    EXPECT_NE(err_.str().find("bad.toml: question 1, reponse: erreur:"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("not-a-player.exe: erreur:"), std::string::npos) << err_.str();
}

// warned.toml draws warnings on the hint and the answer of question 1 yet check returns 0;
// refused.toml, a title with no question, returns 1, and only its code is checked.
TEST_F(PackCommands, CheckWarnsWithoutFailingAndFailsOnErrors) {
    write("warned.toml", "titre = \"x\"\ngenre = \"audio\"\nmode_reponse = 2\n[[question]]\nreponse = \"c\xC5\x93ur\"\n");
    write("refused.toml", "titre = \"x\"\n");
    EXPECT_EQ(checkCommand(path("warned.toml"), err_), 0);
    EXPECT_NE(err_.str().find("question 1, indice: attention:"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("question 1, reponse: attention:"), std::string::npos) << err_.str();
    EXPECT_EQ(checkCommand(path("refused.toml"), err_), 1);
}

// The fixture player carries no quiz resources, so unpack must refuse it and name PATCH 104, one
// of the entries the pe_writer tests add as quiz resources.
TEST_F(PackCommands, UnpackRefusesAPlayerWithoutAQuiz) {
    EXPECT_EQ(unpackCommand(TAMZO_FIXTURE_PLAYER, path("out"), err_), 1);
    EXPECT_NE(err_.str().find("PATCH 104"), std::string::npos) << err_.str();
}

// A package written straight into the stand-in player, past what build takes.
void writePackedQuiz(const QuizModel& quiz, const std::string& exe) {
    // ASSERT_TRUE returns from this helper on failure, so no file is written after a failed step;
    // the calling test keeps running and then meets a missing file.
    CompressedPackage package;
    std::string problem;
    ASSERT_TRUE(compressPackage(quiz, true, package, problem)) << problem;
    PeImage player;
    ASSERT_TRUE(readPeImage(fixturePlayer(), player, problem)) << problem;
    std::vector<uint8_t> packed;
    ASSERT_TRUE(packPlayer(player, {}, package, packed, problem)) << problem;
    // Binary mode keeps every byte unchanged, with no line-ending translation.
    std::ofstream(exe, std::ios::binary).write(reinterpret_cast<const char*>(packed.data()), packed.size());
}

// Every question gets answer Paris, prompt "Capitale ?" and empty other texts; the count is not
// limited here, so a test can ask for more questions than build accepts.
QuizModel textQuiz(size_t questions) {
    QuizModel quiz;
    quiz.title = "Titre";
    for (size_t i = 0; i < questions; ++i) quiz.questions.push_back({{"Paris"}, "Capitale ?", "", "", "", "", ""});
    return quiz;
}

// html must refuse the same input unpack refuses, with the same PATCH 104 message, and create no
// page.
TEST_F(PackCommands, HtmlRefusesAPlayerWithoutAQuizAsUnpackDoes) {
    EXPECT_EQ(htmlCommand(TAMZO_FIXTURE_PLAYER, path("page.html"), err_), 1);
    EXPECT_NE(err_.str().find("PATCH 104"), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(path("page.html")));
}

// Packages the player reads but build would refuse are unpacked mended, a warning for each
// field changed, so that what unpack writes builds again; what cannot be mended is refused.
TEST_F(PackCommands, UnpackMendsWhatBuildWouldRefuseOrRefusesWithTheReason) {
    // One quiz carries several faults at once: 255 questions, a 600-byte prompt, the byte 0x81 in
    // an answer, a control byte in a prompt, a 5000-byte author and 97 codes.
    QuizModel quiz = textQuiz(255);
    quiz.questions[0].prompt = std::string(600, 'e');
    quiz.questions[1].answers = {"R\x81gion"};
    quiz.questions[2].prompt = "a\x01z";
    quiz.author = std::string(5000, 'a');
    quiz.codes.assign(97, "Bravo");
    writePackedQuiz(quiz, path("big.exe"));
    ASSERT_EQ(unpackCommand(path("big.exe"), path("big"), err_), 0) << err_.str();
    // The expected warnings give the limits applied: of 255 questions the first 96 are kept, and
    // the 600-byte prompt and 5000-byte author are each cut to 259 bytes. No warning about the 97
    // codes is searched for.
    for (const char* warned : {"255 questions: seules les 96 premieres sont gardees", "question 1, enonce: attention: 600 octets coupes a 259",
                               "question 2, reponse: attention: octet sans caractere", "question 3, enonce: attention: caractere de controle",
                               "auteur: attention: 5000 octets coupes a 259"})
        EXPECT_NE(err_.str().find(warned), std::string::npos) << warned << " in " << err_.str();
    // The mended folder must pass build's own checks, which is what mending is for.
    EXPECT_EQ(build(path("big/quiz.toml"), path("rebuilt.exe")), 0) << err_.str();

    // Damage that cannot be mended: unpack must return 1, name the field in its message and create
    // no output folder.
    struct Refused {
        const char* what;
        std::function<void(QuizModel&)> damage;
        const char* reason;
    } refused[] = {
        {"kind byte 9", [](QuizModel& q) { q.mode = 8; }, "genre"},
        {"answer mode 7", [](QuizModel& q) { q.answerMode = 7; }, "mode_reponse"},
        {"empty answer", [](QuizModel& q) { q.questions[0].answers = {""}; }, "reponse vide"},
    };
    for (const Refused& r : refused) {
        QuizModel bad = textQuiz(3);
        r.damage(bad);
        writePackedQuiz(bad, path("bad.exe"));
        // err_ is emptied before each case so the reason found comes from this case and not from
        // an earlier warning.
        err_.str("");
        EXPECT_EQ(unpackCommand(path("bad.exe"), path("bad"), err_), 1) << r.what;
        EXPECT_NE(err_.str().find(r.reason), std::string::npos) << r.what << ": " << err_.str();
        EXPECT_FALSE(fs::exists(path("bad"))) << r.what;
    }
}

}  // namespace
