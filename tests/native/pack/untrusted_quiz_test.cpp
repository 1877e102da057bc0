// Quiz folders and output folders that collaborators send or that already hold files: the
// tool reads only inside the quiz's folder, replaces none of its inputs, writes whole files
// or none, and prints what it quotes escaped.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <set>
#include <sstream>

#include "tests/native/pack/hostile_players.h"
#include "tests/native/pack/temp_folder.h"
#include "tests/native/pack/validation_helpers.h"
#include "pack/lib/html_export.h"
#include "pack/lib/media_file.h"
#include "pack/lib/output_files.h"
#include "pack/lib/pack_commands.h"

namespace fs = std::filesystem;

namespace {

// The macro is pasted in front of the path as adjacent string literals, so it must expand to a
// string literal; the file is a real BMP that every quiz folder below copies.
const std::string kPicture = TAMZO_PACK_TEST_DATA "/images/q1.bmp";

// Builds a quiz text with one [[question]] table per path, so the Nth path is question N, and the
// diagnostics below name question 1 for a single path. For example, {"0.bmp", "1.bmp"} gives two
// tables.
std::string pictureQuiz(const std::vector<std::string>& pictures) {
    std::string toml = "titre = \"x\"\ngenre = \"images\"\n";
    // The path goes into a single-quoted TOML literal string, so backslashes such as
    // "pictures\q1.bmp" reach the checker exactly as written, with no escape processing. A path
    // holding a single quote would end the string early, and none of the cases here holds one.
    for (const std::string& p : pictures) toml += "[[question]]\nreponse = \"a\"\nindice = \"i\"\nimage = '" + p + "'\n";
    return toml;
}

// A quiz folder "quiz" with a picture, a secret file beside the folder, and links.
struct QuizFolder {
    // Each QuizFolder owns its own temporary root, so every test or loop pass starts from a fresh
    // layout.
    TempFolder folder;
    QuizFolder() {
        fs::create_directories(folder.root() / "quiz/pictures");
        fs::copy_file(kPicture, folder.root() / "quiz/pictures/q1.bmp");
        fs::copy_file(kPicture, folder.root() / "secret.bmp");
        // Seen from quiz/pictures, "../../secret.bmp" resolves to secret.bmp at the root, outside
        // the quiz folder. inside.bmp on the next line resolves to q1.bmp in the same folder.
        fs::create_symlink("../../secret.bmp", folder.root() / "quiz/pictures/outside.bmp");
        fs::create_symlink("q1.bmp", folder.root() / "quiz/pictures/inside.bmp");
        // player.exe is the player program that buildCommand takes as its third option, written
        // from the helper in hostile_players.h.
        folder.writeBytes("player.exe", writeHostilePlayer(plainHostilePlayer()));
    }
    // This is the base folder that checkToml resolves image paths against.
    std::string quizDir() const { return folder.path("quiz"); }
};

TEST(UntrustedQuiz, MediaPathsMustStayInsideTheQuizFolder) {
    QuizFolder q;
    struct Case {
        std::string written;
        // The text is looked for anywhere in the message of an error diagnostic.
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
    // Each case is checked on its own quiz text, with nothing written to disk.
    for (const Case& c : cases) {
        Diagnostics diags = checkToml(pictureQuiz({c.written}), q.quizDir());
        // With an empty text, findDiagnostic matches any error. Accepted cases ignore this pointer
        // and check hasErrors instead.
        const Diagnostic* refused = findDiagnostic(diags, true, c.refusal ? c.refusal : "");
        if (!c.refusal) {
            EXPECT_FALSE(diags.hasErrors()) << c.written;
            continue;
        }
        ASSERT_NE(refused, nullptr) << c.written;
        // Questions are numbered from 1, and the diagnostic names both the question and the field
        // that holds the refused path.
        EXPECT_EQ(refused->question, 1) << c.written;
        EXPECT_EQ(refused->field, "image") << c.written;
    }
    // The build refuses too, and writes nothing.
    q.folder.write("quiz/quiz.toml", pictureQuiz({"pictures/outside.bmp"}));
    std::ostringstream err;
    // The fields are, in order: the quiz file, the output, the player and a flag, then the
    // depfile, which is empty here.
    BuildOptions options{q.folder.path("quiz/quiz.toml"), q.folder.path("out.exe"), q.folder.path("player.exe"), true, ""};
    // A refused quiz gives exit code 1, whereas the refusals of output names further down give 2.
    EXPECT_EQ(buildCommand(options, err), 1) << err.str();
    EXPECT_FALSE(fs::exists(q.folder.path("out.exe")));
}

// The rows are worked as follows. keep: two files of 101 MiB make 202 MiB, over the 200 MB total,
// so the second file is the one refused. prepare: ten files of 199 MiB make 1990 MiB, under 2 GB
// (2048 MiB), and the eleventh makes 2189 MiB, so question 11 is named.
TEST(UntrustedQuiz, TheMediaTotalIsCheckedAsEachFileIsAddedBeforeItIsRead) {
    // Files kept as they are count towards the quiz's 200 MB; pictures to prepare are read one
    // at a time and only what comes out is kept, so their sources are bounded at 2 GB. Sparse
    // files: their size on paper, nothing on disk.
    struct Row {
        PicturePolicy policy;
        uintmax_t fileSize;
        int files;
        const char* message;
    } rows[] = {
        {PicturePolicy::keep, 101u * 1024 * 1024, 2, "les medias depassent 200 Mo"},
        {PicturePolicy::prepare, 199u * 1024 * 1024, 11, "les images depassent 2 Go"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        TempFolder folder;
        std::vector<std::string> names;
        for (int i = 0; i < row.files; ++i) {
            names.push_back(std::to_string(i) + ".bmp");
            // Only the two bytes "BM" are written. resize_file then gives the file its full size
            // without filling the disk, so the test depends on sizes being compared before any
            // content is read.
            folder.writeBytes(names.back(), {'B', 'M'});
            fs::resize_file(folder.path(names.back()), row.fileSize);
        }
        QuizModel quiz;
        Diagnostics diags("quiz.toml");
        ASSERT_TRUE(readQuizToml(pictureQuiz(names), quiz, diags));
        // The check is called directly, with the row's policy, because checkToml always uses the
        // default policy.
        checkMediaFiles(quiz, folder.root().u8string(), diags, row.policy);
        const Diagnostic* total = findDiagnostic(diags, true, row.message);
        ASSERT_NE(total, nullptr);
        // The diagnostic names the question whose file crosses the limit, which is the last file
        // in both rows.
        EXPECT_EQ(total->question, row.files);
        std::vector<ResourceEntry> media;
        std::string problem;
        // The packing step applies the same limit on its own and reports it as "question N, image:
        // " followed by the message.
        EXPECT_FALSE(mediaResources(quiz, folder.root().u8string(), media, problem, row.policy));
        const std::string expected = "question " + std::to_string(row.files) + ", image: " + row.message;
        EXPECT_NE(problem.find(expected), std::string::npos) << problem;
    }
}

// A media file swapped at the exact step between the checks on its path and its opening, by
// the check's read or by the packing's: the build refuses it and packs nothing from outside.
struct MediaSwap {
    // This text is used only to label failure messages.
    const char* what;
    int atOpening;  // 1: the check's, 2: the packing's
    bool folderSwapped;  // the picture's folder, rather than the picture, becomes a link out
};
// These globals carry the case, the opening count and the root into swapMedia, whose only
// parameter is the file being opened.
MediaSwap gSwap;
int gOpenings;
fs::path gQuizRoot;

void swapMedia(const fs::path& file) {
    // gOpenings is reset to 0 before each build, so atOpening 1 acts on the first opening of the
    // picture and 2 on the second.
    if (++gOpenings != gSwap.atOpening) return;
    if (gSwap.folderSwapped) {
        // The folder is moved aside rather than removed so that the link can take its name.
        // "../outside" then makes the same relative path, pictures/q1.bmp, resolve to
        // outside/q1.bmp.
        fs::rename(gQuizRoot / "quiz/pictures", gQuizRoot / "quiz/pictures.old");
        fs::create_symlink("../outside", gQuizRoot / "quiz/pictures");
    } else {
        // The file is removed first because create_symlink fails if the name already exists.
        fs::remove(file);
        fs::create_symlink("../../secret.bmp", file);
    }
}

TEST(UntrustedQuiz, AMediaFileSwappedForALinkBeforeItIsOpenedIsRefused) {
    for (const MediaSwap& swap : {MediaSwap{"file, at the check", 1, false}, MediaSwap{"file, at the packing", 2, false},
                                  MediaSwap{"folder, at the packing", 2, true}}) {
        QuizFolder q;
        // This overwrites the copy of the picture that QuizFolder made, so any packed content from
        // outside the quiz folder would be "BM secret".
        q.folder.write("secret.bmp", "BM secret");
        // Without this file, the folder link would lead to nothing, and the build could fail as
        // "missing" instead of detecting the swap.
        q.folder.write("outside/q1.bmp", "BM secret");
        q.folder.write("quiz/quiz.toml", pictureQuiz({"pictures/q1.bmp"}));
        gSwap = swap;
        gOpenings = 0;
        gQuizRoot = q.folder.root();
        // The hook is installed only around buildCommand and cleared right after it, so it cannot
        // act on any other test.
        gBeforeMediaOpened = swapMedia;
        std::ostringstream err;
        BuildOptions options{q.folder.path("quiz/quiz.toml"), q.folder.path("out.exe"), q.folder.path("player.exe"), true, ""};
        int code = buildCommand(options, err);
        gBeforeMediaOpened = nullptr;
        EXPECT_NE(code, 0) << swap.what;
        EXPECT_NE(err.str().find("remplace par un lien"), std::string::npos) << swap.what << ": " << err.str();
        EXPECT_FALSE(fs::exists(q.folder.path("out.exe"))) << swap.what;
    }
}

// A folder or a pipe named as a picture is said to be one, not "missing" (a pipe must not
// hang the tool); a control character in a path is refused rather than cutting it short.
TEST(UntrustedQuiz, MediaThatIsNoFileOrHasAControlCharacterIsNamedForWhatItIs) {
    QuizFolder q;
    // mkfifo creates a named pipe. Opening a pipe for reading blocks until a writer appears, so
    // the check must refuse it without opening it.
    ASSERT_EQ(mkfifo(q.folder.path("quiz/pipe.bmp").c_str(), 0600), 0);
    struct Case {
        std::string toml;
        const char* refusal;
    } cases[] = {
        {pictureQuiz({"pictures"}), "pas un fichier ordinaire (dossier, tube ou peripherique): pictures"},
        {pictureQuiz({"pipe.bmp"}), "pas un fichier ordinaire (dossier, tube ou peripherique): pipe.bmp"},
        {"genre = \"images\"\n[[question]]\nreponse = \"a\"\nimage = \"pictures/q1.bmp\\u0000.txt\"\n",
         "caractere de controle dans le chemin"},
    };
    for (const Case& c : cases) {
        Diagnostics diags = checkToml(c.toml, q.quizDir());
        // On failure, the message printed is the first diagnostic, if any, to show what was
        // reported instead.
        EXPECT_NE(findDiagnostic(diags, true, c.refusal), nullptr)
            << c.refusal << " / " << (diags.items().empty() ? "" : diags.items()[0].message);
    }
}

TEST(UntrustedQuiz, BuildNeverWritesOverItsInputs) {
    QuizFolder q;
    q.folder.write("quiz/quiz.toml", pictureQuiz({"pictures/q1.bmp"}));
    // The output is refused whenever it names one of these same files, even when it is spelt with
    // ".." or reached through a link.
    const std::string toml = q.folder.path("quiz/quiz.toml"), player = q.folder.path("player.exe");
    const std::string original = q.folder.read("quiz/quiz.toml"), picture = q.folder.read("quiz/pictures/q1.bmp");
    struct Case {
        const char* what;
        std::string output, depfile;
    } cases[] = {
        {"output is the quiz", toml, ""},
        {"output is the quiz, spelt another way", q.folder.path("quiz/../quiz/quiz.toml"), ""},
        {"output is the player", player, ""},
        {"depfile is the output", q.folder.path("out.exe"), q.folder.path("out.exe")},
        {"depfile is the quiz", q.folder.path("out.exe"), toml},
        {"output is a picture of the quiz", q.folder.path("quiz/pictures/q1.bmp"), ""},
        {"depfile is a picture of the quiz, through a link", q.folder.path("out.exe"), q.folder.path("quiz/pictures/inside.bmp")},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        // c.depfile is the last option, so the depfile cases keep out.exe as the output and
        // collide on the depfile alone.
        BuildOptions options{toml, c.output, player, true, c.depfile};
        // Exit code 2 comes with the message "identique". The checks after it show that the
        // refusal comes before anything is written, since out.exe never appears, even in the cases
        // where it is the output.
        EXPECT_EQ(buildCommand(options, err), 2) << c.what << ": " << err.str();
        EXPECT_NE(err.str().find("identique"), std::string::npos) << c.what << ": " << err.str();
        EXPECT_EQ(q.folder.read("quiz/quiz.toml"), original) << c.what;
        EXPECT_EQ(q.folder.read("quiz/pictures/q1.bmp"), picture) << c.what;
        EXPECT_FALSE(fs::exists(q.folder.path("out.exe"))) << c.what;
    }
}

class Unpack : public ::testing::Test {
protected:
    // Every test of this fixture starts with quiz.exe already built from a quiz with one picture,
    // next to the QuizFolder layout.
    void SetUp() override {
        q_.folder.write("quiz/quiz.toml", pictureQuiz({"pictures/q1.bmp"}));
        BuildOptions options{q_.folder.path("quiz/quiz.toml"), q_.folder.path("quiz.exe"), q_.folder.path("player.exe"), true, ""};
        std::ostringstream err;
        // ASSERT in SetUp stops the test body from running when the build fails.
        ASSERT_EQ(buildCommand(options, err), 0) << err.str();
    }
    // Folder names are relative to the temporary root. err_ collects the messages of every call
    // made in one test.
    int unpack(const std::string& folder, bool force) { return unpackCommand(q_.folder.path("quiz.exe"), q_.folder.path(folder), err_, force); }
    QuizFolder q_;
    std::ostringstream err_;
};

TEST_F(Unpack, IntoTheSourceFolderReplacesNothingUnlessForced) {
    const std::string original = q_.folder.read("quiz/quiz.toml");
    // image01.bmp is the name the unpack gives the quiz's first picture, as the check on it after
    // the forced unpack shows.
    q_.folder.writeBytes("quiz/image01.bmp", {'m', 'i', 'n', 'e'});
    // Without force, one existing name is enough to refuse with exit code 2 and leave both files
    // as they were.
    EXPECT_EQ(unpack("quiz", false), 2);
    EXPECT_NE(err_.str().find("existe deja"), std::string::npos) << err_.str();
    EXPECT_EQ(q_.folder.read("quiz/quiz.toml"), original);
    EXPECT_EQ(q_.folder.read("quiz/image01.bmp"), "mine");
    EXPECT_EQ(unpack("quiz", true), 0) << err_.str();
    EXPECT_NE(q_.folder.read("quiz/quiz.toml"), original);
    // secret.bmp was copied from the same picture as q1.bmp, so it serves as the expected content
    // of the unpacked picture.
    EXPECT_EQ(q_.folder.read("quiz/image01.bmp"), q_.folder.read("secret.bmp"));  // a copy of q1.bmp
}

TEST_F(Unpack, ReplacesALinkInTheOutputFolderInsteadOfWritingThroughIt) {
    fs::create_directories(q_.folder.root() / "out");
    fs::create_symlink("../secret.bmp", q_.folder.root() / "out/quiz.toml");
    // Both the final name and the name of the temporary are links to secret.bmp, one for each way
    // of writing through a link.
    fs::create_symlink("../secret.bmp", q_.folder.root() / "out/image01.bmp.partiel");
    const std::string secret = q_.folder.read("secret.bmp");
    // Without force, the existing link at quiz.toml counts as an existing file.
    EXPECT_EQ(unpack("out", false), 2);
    EXPECT_EQ(unpack("out", true), 0) << err_.str();
    EXPECT_EQ(q_.folder.read("secret.bmp"), secret);
    // The link itself is replaced by a regular file, and secret.bmp keeps its content.
    EXPECT_FALSE(fs::is_symlink(q_.folder.root() / "out/quiz.toml"));
    // symlink_status looks at the name itself and not at what it points to, so this proves that
    // the link was removed, not merely left dangling.
    EXPECT_FALSE(fs::exists(fs::symlink_status(q_.folder.root() / "out/image01.bmp.partiel")));
}

TEST_F(Unpack, AFailedUnpackLeavesNoFileBehind) {
    // quiz.toml is written last; a folder in the way of its temporary makes it fail.
    fs::create_directories(q_.folder.root() / "out/quiz.toml.partiel/x");
    EXPECT_EQ(unpack("out", false), 2);
    std::vector<std::string> left;
    for (const fs::directory_entry& e : fs::directory_iterator(q_.folder.root() / "out")) left.push_back(e.path().filename().string());
    // The folder that blocked the temporary is not the unpack's own, so it is the only entry left.
    EXPECT_EQ(left, std::vector<std::string>{"quiz.toml.partiel"});
    // A folder the unpack created itself is removed again.
    EXPECT_EQ(unpackCommand(q_.folder.path("secret.bmp"), q_.folder.path("new"), err_), 1);
    EXPECT_FALSE(fs::exists(q_.folder.root() / "new"));
}

// html writes its page, and unpack its files, over none of their inputs either.
TEST_F(Unpack, HtmlAndUnpackNeverWriteOverTheirInputs) {
    fs::create_directories(q_.folder.root() / "links");
    // Through this directory link, links/quiz/quiz.toml is a second spelling of quiz/quiz.toml.
    fs::create_directory_symlink("../quiz", q_.folder.root() / "links/quiz");
    const std::string exe = q_.folder.read("quiz.exe"), toml = q_.folder.read("quiz/quiz.toml"),
                      picture = q_.folder.read("quiz/pictures/q1.bmp");
    struct Case {
        const char* what;
        std::string input, output;
    } cases[] = {
        {"page over the quiz program", q_.folder.path("quiz.exe"), q_.folder.path("quiz.exe")},
        {"page over the description", q_.folder.path("quiz/quiz.toml"), q_.folder.path("quiz/quiz.toml")},
        {"page over the description through a link", q_.folder.path("quiz/quiz.toml"), q_.folder.path("links/quiz/quiz.toml")},
        {"page over a picture", q_.folder.path("quiz/quiz.toml"), q_.folder.path("quiz/pictures/q1.bmp")},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(htmlCommand(c.input, c.output, err), 2) << c.what << ": " << err.str();
        EXPECT_NE(err.str().find("identique"), std::string::npos) << c.what << ": " << err.str();
    }
    // The quiz program kept in the output folder under the name of one of the files unpacked.
    fs::create_directories(q_.folder.root() / "out");
    // The quiz program is copied under the name the unpack gives its first picture, so the input
    // would be replaced by the first file unpacked.
    fs::copy_file(q_.folder.path("quiz.exe"), q_.folder.path("out/image01.bmp"));
    // Even with force, the collision with the input is refused with exit code 2.
    EXPECT_EQ(unpackCommand(q_.folder.path("out/image01.bmp"), q_.folder.path("out"), err_, true), 2);
    EXPECT_NE(err_.str().find("identique"), std::string::npos) << err_.str();
    EXPECT_EQ(q_.folder.read("out/image01.bmp"), exe);
    EXPECT_EQ(q_.folder.read("quiz.exe"), exe);
    EXPECT_EQ(q_.folder.read("quiz/quiz.toml"), toml);
    EXPECT_EQ(q_.folder.read("quiz/pictures/q1.bmp"), picture);
}

// Someone who can write in the output folder plants a link under the temporary's name at the
// exact step between the removal of an old temporary and the creation of the new one: the
// creation fails instead of writing through it, for every command's output.
std::string gPlantedLinkTarget;
// fs::path equality compares component by component as spelt, so the command must hand the hook
// the temporary under this exact spelling for the link to be planted.
fs::path gPlantAt;
void plantLink(const fs::path& temporary) {
    // The link is created only at the one temporary named by the case, so the command's other
    // files are created normally.
    if (temporary == gPlantAt) fs::create_symlink(gPlantedLinkTarget, temporary);
}

TEST_F(Unpack, ALinkPlantedAtTheTemporaryBeforeItsCreationIsNeverWrittenThrough) {
    // The planted link points at a file whose content is checked afterwards.
    gPlantedLinkTarget = q_.folder.path("secret.bmp");
    const std::string secret = q_.folder.read("secret.bmp");
    struct Case {
        const char* what;
        std::function<int()> run;
        const char* temporary;
    } cases[] = {
        {"unpack", [&] { return unpack("out", false); }, "out/image01.bmp.partiel"},
        {"build -o", [&] {
             BuildOptions options{q_.folder.path("quiz/quiz.toml"), q_.folder.path("built.exe"), q_.folder.path("player.exe"), true, ""};
             return buildCommand(options, err_);
         }, "built.exe.partiel"},
        {"build --depfile", [&] {
             BuildOptions options{q_.folder.path("quiz/quiz.toml"), q_.folder.path("built2.exe"), q_.folder.path("player.exe"), true,
                                  q_.folder.path("built2.d")};
             return buildCommand(options, err_);
         }, "built2.d.partiel"},
    };
    for (const Case& c : cases) {
        gPlantAt = q_.folder.root() / c.temporary;
        // The hook is active only while c.run() executes.
        gBeforeTemporaryCreated = plantLink;
        int code = c.run();
        gBeforeTemporaryCreated = nullptr;
        // Exit code 2 means the creation refused the existing link instead of writing through it.
        EXPECT_EQ(code, 2) << c.what << ": " << err_.str();
        EXPECT_EQ(q_.folder.read("secret.bmp"), secret) << c.what;
        // The command neither follows nor removes the planted link.
        EXPECT_TRUE(fs::is_symlink(q_.folder.root() / c.temporary)) << c.what << ": the planted link is left as it was";
    }
    // The unpack stops at its first file, so quiz.toml, which is written last, never appears.
    EXPECT_FALSE(fs::exists(q_.folder.root() / "out/quiz.toml"));
}

// With --force, a folder in the way of one name stops the unpack before anything is moved in:
// the folder is left as it was.
TEST_F(Unpack, ForceReplacesEverythingOrNothing) {
    // An empty folder stands where image01.bmp would go.
    fs::create_directories(q_.folder.root() / "out/image01.bmp");
    q_.folder.write("out/quiz.toml", "mine");
    EXPECT_EQ(unpack("out", true), 2);
    // The error names the file whose place is blocked.
    EXPECT_NE(err_.str().find("image01.bmp"), std::string::npos) << err_.str();
    std::set<std::string> left;
    for (const fs::directory_entry& e : fs::directory_iterator(q_.folder.root() / "out")) left.insert(e.path().filename().string());
    // Only the two names that were already present remain, with no temporary or set-aside copy
    // left behind.
    EXPECT_EQ(left, (std::set<std::string>{"image01.bmp", "quiz.toml"}));
    EXPECT_EQ(q_.folder.read("out/quiz.toml"), "mine");
    // With the way clear, both are replaced and nothing is left aside.
    fs::remove(q_.folder.root() / "out/image01.bmp");
    EXPECT_EQ(unpack("out", true), 0) << err_.str();
    left.clear();
    for (const fs::directory_entry& e : fs::directory_iterator(q_.folder.root() / "out")) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"image01.bmp", "quiz.toml"}));
    // Both names are now replaced by the unpacked files.
    EXPECT_NE(q_.folder.read("out/quiz.toml"), "mine");
}

// The page's clip warning quotes the input's path escaped too.
TEST(UntrustedQuiz, TheClipWarningOfHtmlQuotesThePathEscaped) {
    TempFolder folder;
    // The length of 16 keeps the four zero bytes that a plain string literal would stop at, giving
    // a text that starts "RIFF", then four zero bytes, then "AVI LIST".
    std::string riff = std::string("RIFF\0\0\0\0AVI LIST", 16);
    folder.write("clip.avi", riff);
    // The file name of the quiz itself contains an escape byte, so the warning quotes it.
    folder.write("q\x1b[2Jz.toml", "genre = \"video\"\n[[question]]\nreponse = \"abcd\"\nindice = \"i\"\nclip = \"clip.avi\"\n");
    std::ostringstream err;
    EXPECT_EQ(htmlCommand(folder.path("q\x1b[2Jz.toml"), folder.path("page.html"), err), 0) << err.str();
    EXPECT_NE(err.str().find("clip AVI"), std::string::npos) << err.str();
    // No raw escape byte is printed. The path shows it as \x1B, in upper-case hexadecimal.
    EXPECT_EQ(err.str().find('\x1b'), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("q\\x1B[2Jz.toml"), std::string::npos) << err.str();
}

TEST(UntrustedQuiz, TextsFromTheQuizArePrintedEscaped) {
    TempFolder folder;
    // The key, the genre and the image path each hold control characters. The unknown key gives
    // the "cle inconnue" error that the last shown text looks for.
    folder.write("quiz.toml",
                 "\"\\u001b]0;pwned\\u0007\" = 1\ngenre = \"\\u001b[2J\\u009b31m\"\n"
                 "[[question]]\nreponse = \"a\"\nimage = \"\\u001b[31m.bmp\"\n");
    std::ostringstream err;
    EXPECT_EQ(checkCommand(folder.path("quiz.toml"), err), 1);
    const std::string out = err.str();
    // "\xc2\x9b" is the UTF-8 encoding of U+009B, which must appear only in its escaped form.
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
        // The refusal is the same error for every case that goes over the limit.
        EXPECT_EQ(findDiagnostic(diags, true, "questions: 96 au plus") != nullptr, c.refused) << c.what;
        if (c.refused) {
            EXPECT_TRUE(model.questions.empty()) << c.what;
        }
    }
}

// toml++ reaches undefined behaviour on a letter outside ASCII where a key goes, and an
// assertion on a control character or a missing name in a table header: such texts are
// refused before it sees them, naming the line, while strings and comments keep any character.
TEST(UntrustedQuiz, TextsTheTomlLibraryIsNotDefinedOnAreRefusedNamingTheLine) {
    struct Case {
        const char* what;
        std::string toml;
        // A case that passes is expected to be read up to the reader's check on keys.
        const char* refusal;  // null: passes the check (the parser may still refuse it)
    } cases[] = {
        {"accented bare key", "titre = \"x\"\n[[question]]\nr\xC3\xA9ponse = \"Paris\"\n", "ligne 3: caractere accentue"},
        {"accented table name", "[[qu\xC3\xA9stion]]\n", "ligne 1: caractere accentue"},
        {"accented dotted key", "a.\xC3\xA9 = 1\n", "ligne 1: caractere accentue"},
        {"bare accented value", "titre = \xC3\xA9t\xC3\xA9\n", "ligne 1: caractere accentue"},
        {"lone high byte", "\xFF", "ligne 1: caractere accentue"},
        {"control character in a header", std::string("[[\x01]]", 5), "ligne 1: caractere de controle U+0001"},
        {"NUL in a string", std::string("titre = \"a\0b\"\n", 14), "ligne 1: caractere de controle U+0000"},
        {"escape in a comment", "# \x1B[2J\ntitre = \"x\"\n", "ligne 1: caractere de controle U+001B"},
        {"line counted through multi-line strings",
         "enonce = \"\"\"\n\xC3\xA9\n\"\"\"\"\"\nindice = '''\n'''\nr\xC3\xA9 = 1\n", "ligne 6: caractere accentue"},
        {"line counted past an escaped line end", "enonce = \"\"\"a\\\n\"\"\"\n\xC3\xA9 = 1\n",
         "ligne 3: caractere accentue"},
        {"a string left open ends at its line", "titre = \"x\nr\xC3\xA9 = 1\n", "ligne 2: caractere accentue"},
        {"not UTF-8 in a string", "titre = \"x\"\nexplications = \"Nomme\x80 chaque image\"\n", "ligne 2: texte qui n'est pas de l'UTF-8"},
        {"escaped accent", "titre = \"\\\xC3\xA9\"\n", "ligne 1: \\ suivi d'un caractere accentue"},
        // toml++ reads "0" as a value and looks for its end inside what is a string here.
        {"string right after a value", "auteur =0\"L'\xC3\xA9quipe\"\n", "ligne 1: "},
        {"header without a name", "titre = \"x\"\n[# Quiz\n", "ligne 2: en-tete de table sans nom"},
        {"array header without a name", "[[ = ]]\n", "ligne 1: en-tete de table sans nom"},
        {"brace for an element", "codes = [\"a\", [1, {b = [2]}],\n# c\n}\"\n", "ligne 3: '}' a la place d'une valeur"},
        {"arrays first on their line are no headers", "x = [\n[ {a = 1} ],\n[\n# c\n]]\n", nullptr},
        {"accents in strings, comments and quoted keys",
         "\xEF\xBB\xBFtitre = \"\xC3\xA9t\xC3\xA9\" # \xC3\xA9\n\"cl\xC3\xA9\" = '\xC3\xA9'\n"
         "[[question]]\nreponse = \"\"\"\"\xC3\xA9\"\"\"\"\"\nindice = \"\\\"\xC3\xA9\t\"\n",
         nullptr},
    };
    for (const Case& c : cases) {
        QuizModel model;
        Diagnostics diags("quiz.toml");
        bool read = readQuizToml(c.toml, model, diags);
        std::string first = diags.items().empty() ? "" : diags.items()[0].message;
        if (!c.refusal) {
            EXPECT_EQ(findDiagnostic(diags, true, "ligne"), nullptr) << c.what << ": " << first;
            // Each passing case holds a key the reader does not know (x, or the quoted key), so
            // this error proves the text got past the pre-check into the reader.
            EXPECT_NE(findDiagnostic(diags, true, "cle inconnue"), nullptr) << c.what;  // the quoted key reached the reader
            continue;
        }
        // Every refusal here makes the read fail as a whole, not just emit a diagnostic.
        EXPECT_FALSE(read) << c.what;
        EXPECT_NE(findDiagnostic(diags, true, c.refusal), nullptr) << c.what << ": " << first;
    }
}

TEST(UntrustedQuiz, AccentsInEveryKindOfStringReadAsWritten) {
    const std::string accents = "\xC3\xA9t\xC3\xA9 \"\\ \xF0\x9F\x98\x80";  // été "\ and an emoji
    QuizModel model;
    Diagnostics diags("quiz.toml");
    // The same text is written in four string forms. Basic strings escape the quote and the
    // backslash, literal strings hold them raw, and the newline right after the opening ''' is
    // dropped, as TOML requires. All four must decode to the same value.
    ASSERT_TRUE(readQuizToml("# \xC3\xA9\ntitre = \"\xC3\xA9t\xC3\xA9 \\\"\\\\ \xF0\x9F\x98\x80\"\n"
                             "auteur = '\xC3\xA9t\xC3\xA9 \"\\ \xF0\x9F\x98\x80'\n"
                             "explications = \'\'\'\n\xC3\xA9t\xC3\xA9 \"\\ \xF0\x9F\x98\x80\'\'\'\n"
                             "pied_de_page = \"\"\"\xC3\xA9t\xC3\xA9 \\\"\\\\ \xF0\x9F\x98\x80\"\"\"\n"
                             "lien = \'\'\'\xC3\xA9\'\'\'\'\'\n",
                             model, diags))
        << (diags.items().empty() ? "" : diags.items()[0].message);
    EXPECT_EQ(model.title, accents);
    EXPECT_EQ(model.author, accents);
    EXPECT_EQ(model.explanations, accents);
    EXPECT_EQ(model.footerText, accents);
    // In '''é''''', the two quotes before the last three belong to the content.
    EXPECT_EQ(model.linkText, "\xC3\xA9\'\'");
}

}  // namespace
