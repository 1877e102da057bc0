// Quiz folders and output folders that collaborators send or that already hold files: the
// tool reads only inside the quiz's folder, replaces none of its inputs, writes whole files
// or none, and prints what it quotes escaped.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/native/pack/hostile_players.h"
#include "tests/native/pack/temp_folder.h"
#include "tests/native/pack/validation_helpers.h"
#include "pack/lib/pack_commands.h"

namespace fs = std::filesystem;

namespace {

const std::string kPicture = TAMZO_PACK_TEST_DATA "/images/q1.bmp";

std::string pictureQuiz(const std::vector<std::string>& pictures) {
    std::string toml = "titre = \"x\"\ngenre = \"images\"\n";
    for (const std::string& p : pictures) toml += "[[question]]\nreponse = \"a\"\nindice = \"i\"\nimage = '" + p + "'\n";
    return toml;
}

// A quiz folder "quiz" with a picture, a secret file beside the folder, and links.
struct QuizFolder {
    TempFolder folder;
    QuizFolder() {
        fs::create_directories(folder.root() / "quiz/pictures");
        fs::copy_file(kPicture, folder.root() / "quiz/pictures/q1.bmp");
        fs::copy_file(kPicture, folder.root() / "secret.bmp");
        fs::create_symlink("../../secret.bmp", folder.root() / "quiz/pictures/outside.bmp");
        fs::create_symlink("q1.bmp", folder.root() / "quiz/pictures/inside.bmp");
        folder.writeBytes("player.exe", writeHostilePlayer(plainHostilePlayer()));
    }
    std::string quizDir() const { return folder.path("quiz"); }
};

TEST(UntrustedQuiz, MediaPathsMustStayInsideTheQuizFolder) {
    QuizFolder q;
    struct Case {
        std::string written;
        const char* refusal;  // null: accepted
    } cases[] = {
        {"pictures/q1.bmp", nullptr},
        {"pictures\\q1.bmp", nullptr},  // as Windows authors write it
        {"pictures/inside.bmp", nullptr},
        {"../secret.bmp", ".."},
        {"pictures/../../secret.bmp", ".."},
        {"..\\secret.bmp", ".."},
        {q.folder.path("secret.bmp"), "absolu"},
        {"C:\\secret.bmp", "absolu"},
        {"c:secret.bmp", "absolu"},
        {"\\\\serveur\\partage\\secret.bmp", "absolu"},
        {"pictures/outside.bmp", "hors du dossier"},
        {"pictures/absente.bmp", "introuvable"},
    };
    for (const Case& c : cases) {
        Diagnostics diags = checkToml(pictureQuiz({c.written}), q.quizDir());
        const Diagnostic* refused = findDiagnostic(diags, true, c.refusal ? c.refusal : "");
        if (!c.refusal) {
            EXPECT_FALSE(diags.hasErrors()) << c.written;
            continue;
        }
        ASSERT_NE(refused, nullptr) << c.written;
        EXPECT_EQ(refused->question, 1) << c.written;
        EXPECT_EQ(refused->field, "image") << c.written;
    }
    // The build refuses too, and writes nothing.
    q.folder.write("quiz/quiz.toml", pictureQuiz({"pictures/outside.bmp"}));
    std::ostringstream err;
    BuildOptions options{q.folder.path("quiz/quiz.toml"), q.folder.path("out.exe"), q.folder.path("player.exe"), true, ""};
    EXPECT_EQ(buildCommand(options, err), 1) << err.str();
    EXPECT_FALSE(fs::exists(q.folder.path("out.exe")));
}

TEST(UntrustedQuiz, TheMediaTotalIsCheckedAsEachFileIsAddedBeforeItIsRead) {
    TempFolder folder;
    // Sparse files: 130 MB each on paper, nothing on disk.
    for (const char* name : {"a.bmp", "b.bmp"}) {
        folder.writeBytes(name, {'B', 'M'});
        fs::resize_file(folder.path(name), 130u * 1024 * 1024);
    }
    QuizModel quiz;
    Diagnostics diags("quiz.toml");
    ASSERT_TRUE(readQuizToml(pictureQuiz({"a.bmp", "b.bmp"}), quiz, diags));
    checkMediaFiles(quiz, folder.root().u8string(), diags);
    const Diagnostic* total = findDiagnostic(diags, true, "256 Mo au total");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->question, 2);
    std::vector<ResourceEntry> media;
    std::string problem;
    EXPECT_FALSE(mediaResources(quiz, folder.root().u8string(), media, problem));
    EXPECT_NE(problem.find("question 2, image: les medias depassent 256 Mo"), std::string::npos) << problem;
}

TEST(UntrustedQuiz, BuildNeverWritesOverItsInputs) {
    QuizFolder q;
    q.folder.write("quiz/quiz.toml", pictureQuiz({"pictures/q1.bmp"}));
    const std::string toml = q.folder.path("quiz/quiz.toml"), player = q.folder.path("player.exe");
    const std::string original = q.folder.read("quiz/quiz.toml");
    struct Case {
        const char* what;
        std::string output, depfile;
    } cases[] = {
        {"output is the quiz", toml, ""},
        {"output is the quiz, spelt another way", q.folder.path("quiz/../quiz/quiz.toml"), ""},
        {"output is the player", player, ""},
        {"depfile is the output", q.folder.path("out.exe"), q.folder.path("out.exe")},
        {"depfile is the quiz", q.folder.path("out.exe"), toml},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        BuildOptions options{toml, c.output, player, true, c.depfile};
        EXPECT_EQ(buildCommand(options, err), 2) << c.what << ": " << err.str();
        EXPECT_NE(err.str().find("identique"), std::string::npos) << c.what << ": " << err.str();
        EXPECT_EQ(q.folder.read("quiz/quiz.toml"), original) << c.what;
        EXPECT_FALSE(fs::exists(q.folder.path("out.exe"))) << c.what;
    }
}

class Unpack : public ::testing::Test {
protected:
    void SetUp() override {
        q_.folder.write("quiz/quiz.toml", pictureQuiz({"pictures/q1.bmp"}));
        BuildOptions options{q_.folder.path("quiz/quiz.toml"), q_.folder.path("quiz.exe"), q_.folder.path("player.exe"), true, ""};
        std::ostringstream err;
        ASSERT_EQ(buildCommand(options, err), 0) << err.str();
    }
    int unpack(const std::string& folder, bool force) { return unpackCommand(q_.folder.path("quiz.exe"), q_.folder.path(folder), err_, force); }
    QuizFolder q_;
    std::ostringstream err_;
};

TEST_F(Unpack, IntoTheSourceFolderReplacesNothingUnlessForced) {
    const std::string original = q_.folder.read("quiz/quiz.toml");
    q_.folder.writeBytes("quiz/image01.bmp", {'m', 'i', 'n', 'e'});
    EXPECT_EQ(unpack("quiz", false), 2);
    EXPECT_NE(err_.str().find("existe deja"), std::string::npos) << err_.str();
    EXPECT_EQ(q_.folder.read("quiz/quiz.toml"), original);
    EXPECT_EQ(q_.folder.read("quiz/image01.bmp"), "mine");
    EXPECT_EQ(unpack("quiz", true), 0) << err_.str();
    EXPECT_NE(q_.folder.read("quiz/quiz.toml"), original);
    EXPECT_EQ(q_.folder.read("quiz/image01.bmp"), q_.folder.read("secret.bmp"));  // a copy of q1.bmp
}

TEST_F(Unpack, ReplacesALinkInTheOutputFolderInsteadOfWritingThroughIt) {
    fs::create_directories(q_.folder.root() / "out");
    fs::create_symlink("../secret.bmp", q_.folder.root() / "out/quiz.toml");
    fs::create_symlink("../secret.bmp", q_.folder.root() / "out/image01.bmp.partiel");
    const std::string secret = q_.folder.read("secret.bmp");
    EXPECT_EQ(unpack("out", false), 2);
    EXPECT_EQ(unpack("out", true), 0) << err_.str();
    EXPECT_EQ(q_.folder.read("secret.bmp"), secret);
    EXPECT_FALSE(fs::is_symlink(q_.folder.root() / "out/quiz.toml"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(q_.folder.root() / "out/image01.bmp.partiel")));
}

TEST_F(Unpack, AFailedUnpackLeavesNoFileBehind) {
    // quiz.toml is written last; a folder in the way of its temporary makes it fail.
    fs::create_directories(q_.folder.root() / "out/quiz.toml.partiel/x");
    EXPECT_EQ(unpack("out", false), 2);
    std::vector<std::string> left;
    for (const fs::directory_entry& e : fs::directory_iterator(q_.folder.root() / "out")) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"quiz.toml.partiel"});
    // A folder the unpack created itself is removed again.
    EXPECT_EQ(unpackCommand(q_.folder.path("secret.bmp"), q_.folder.path("new"), err_), 1);
    EXPECT_FALSE(fs::exists(q_.folder.root() / "new"));
}

TEST(UntrustedQuiz, TextsFromTheQuizArePrintedEscaped) {
    TempFolder folder;
    folder.write("quiz.toml",
                 "\"\\u001b]0;pwned\\u0007\" = 1\ngenre = \"\\u001b[2J\\u009b31m\"\n"
                 "[[question]]\nreponse = \"a\"\nimage = \"\\u001b[31m.bmp\"\n");
    std::ostringstream err;
    EXPECT_EQ(checkCommand(folder.path("quiz.toml"), err), 1);
    const std::string out = err.str();
    for (const char* raw : {"\x1b", "\x07", "\xc2\x9b"}) EXPECT_EQ(out.find(raw), std::string::npos) << out;
    for (const char* shown : {"\\x1B]0;pwned\\x07", "\\x1B[2J\\u009B31m", "cle inconnue"})
        EXPECT_NE(out.find(shown), std::string::npos) << shown << " in " << out;
}

TEST(UntrustedQuiz, MoreTablesThanQuestionsAreRefusedBeforeParsing) {
    struct Case {
        const char* what;
        std::string toml;
        bool refused;
    } cases[] = {
        {"96 questions, braces in strings and comments",
         "titre = \"{x}\" # {{{\n" + questions(96) + "indice = '''{\n{'''\n", false},
        {"97 questions", questions(97), true},
        {"a million questions", std::string(1000000 / 4, ' ') + [] {
             std::string t;
             for (int i = 0; i < 1000000; ++i) t += "[[question]]\n";
             return t;
         }(), true},
        {"inline tables", "question = [" + [] {
             std::string t;
             for (int i = 0; i < 200000; ++i) t += "{reponse = \"a\"},";
             return t;
         }() + "]\n", true},
    };
    for (const Case& c : cases) {
        QuizModel model;
        Diagnostics diags("quiz.toml");
        bool read = readQuizToml(c.toml, model, diags);
        EXPECT_EQ(read, !c.refused) << c.what;
        EXPECT_EQ(findDiagnostic(diags, true, "questions: 96 au plus") != nullptr, c.refused) << c.what;
        if (c.refused) {
            EXPECT_TRUE(model.questions.empty()) << c.what;
        }
    }
}

}  // namespace
