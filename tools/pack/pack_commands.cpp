/*
 * Implements the check, build and unpack commands. Each reads its input whole, prints a failure as
 * one line on the error stream and returns an exit code: 1 when the quiz or player is refused, 2
 * when a file cannot be read, written or created. Build loads and validates the quiz, compresses
 * the package, reads the player's PE image, gathers the media resources, packs them into the
 * player and writes the result, then optionally a depfile. Unpack goes the other way, extracting
 * the media and writing a quiz.toml whose texts have gone through cp1252ToUtf8. Every output is
 * first written to a ".partiel" file and then renamed.
 */
#include "tools/pack/pack_commands.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "quiz/package_parse.h"
#include "tools/pack/cp1252.h"
#include "tools/pack/package_blocks.h"
#include "tools/pack/packed_player.h"
#include "tools/pack/quiz_check.h"
#include "tools/pack/quiz_media.h"
#include "tools/pack/quiz_toml.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExitRefused = 1;
constexpr int kExitFiles = 2;
// The 256 MiB cap is checked against the file size before any buffer is allocated.
constexpr uintmax_t kMaxInputFile = 256u * 1024 * 1024;

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& problem) {
    std::error_code ec;
    // u8path treats the argument as UTF-8, so names outside the system code page still open.
    uintmax_t size = fs::file_size(fs::u8path(path), ec);
    if (ec || size > kMaxInputFile) {
        problem = ec ? "fichier illisible ou absent" : "fichier de plus de 256 Mo";
        return false;
    }
    std::ifstream in(fs::u8path(path), std::ios::binary);
    // The buffer is sized from file_size. If the file shrinks before reading, the short read fails
    // with "lecture impossible".
    bytes.assign(static_cast<size_t>(size), 0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        problem = "lecture impossible";
        return false;
    }
    return true;
}

// Writes beside the target and renames at the end, so a failed run leaves no partial output.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& problem) {
    fs::path target = fs::u8path(path);
    fs::path temporary = target;
    temporary += ".partiel";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // The stream state is tested after close, so a failed flush is also reported, and the
        // temporary file is then removed.
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            problem = "ecriture impossible";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {  // Windows refuses to rename over an existing file
        fs::remove(target, ec);
        fs::rename(temporary, target, ec);
    }
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        problem = "renommage impossible: " + ec.message();
        return false;
    }
    return true;
}

// Prints "file: erreur: problem" and hands back the code, so that callers can write return
// fail(...).
int fail(std::ostream& err, const std::string& file, const std::string& problem, int code) {
    err << file << ": erreur: " << problem << '\n';
    return code;
}

// Reads, checks and converts a quiz description. Gives the exit code of a failure, or 0.
int loadQuiz(const std::string& quizPath, QuizModel& converted, Diagnostics& diags, std::ostream& err) {
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!readWholeFile(quizPath, bytes, problem)) return fail(err, quizPath, problem, kExitFiles);
    QuizModel source;
    // Validation and the media check run only when the TOML parsed; otherwise converted is left
    // untouched. The diagnostics are printed in both cases.
    if (readQuizToml(std::string(bytes.begin(), bytes.end()), source, diags)) {
        converted = validateQuiz(source, diags);
        checkMediaFiles(source, fs::u8path(quizPath).parent_path().u8string(), diags);
    }
    diags.print(err);
    // Warnings alone give 0; any error gives exit code 1.
    return diags.hasErrors() ? kExitRefused : 0;
}

bool writeDepfile(const BuildOptions& options, const QuizModel& quiz, std::string& problem) {
    std::string baseDir = fs::u8path(options.quizPath).parent_path().u8string();
    // Spaces are escaped with a backslash in make's depfile style. Every other character is copied
    // as it is.
    auto escaped = [](std::string path) {
        std::string out;
        for (char c : path) out += c == ' ' ? std::string("\\ ") : std::string(1, c);
        return out;
    };
    // Produces "output: quiz player media...", with each non-empty picture, clip and answer
    // picture resolved against the quiz file's folder.
    std::string text = escaped(options.outputPath) + ":";
    for (const std::string& path : {options.quizPath, options.playerPath}) text += " " + escaped(path);
    for (const QuizQuestion& q : quiz.questions)
        for (const std::string* media : {&q.picture, &q.clip, &q.answerPicture})
            if (!media->empty()) text += " " + escaped((fs::u8path(baseDir) / fs::u8path(*media)).u8string());
    return writeFileAtomically(options.depfilePath, text + "\n", problem);
}

void convertTextsToUtf8(QuizModel& quiz) {
    // Every listed quiz text, code, answer, prompt, hint and second text is replaced by its
    // cp1252ToUtf8 conversion.
    for (std::string* text : {&quiz.title, &quiz.author, &quiz.explanations, &quiz.answer1Label, &quiz.answer2Label,
                              &quiz.linkText, &quiz.footerText})
        *text = cp1252ToUtf8(*text);
    for (std::string& code : quiz.codes) code = cp1252ToUtf8(code);
    for (QuizQuestion& q : quiz.questions) {
        for (std::string& answer : q.answers) answer = cp1252ToUtf8(answer);
        for (std::string* text : {&q.prompt, &q.hint, &q.secondText}) *text = cp1252ToUtf8(*text);
    }
}

}  // namespace

int checkCommand(const std::string& quizPath, std::ostream& err) {
    QuizModel quiz;
    Diagnostics diags(quizPath);
    // The converted model is thrown away; only the diagnostics and the exit code matter here.
    return loadQuiz(quizPath, quiz, diags, err);
}

int buildCommand(const BuildOptions& options, std::ostream& err) {
    QuizModel quiz;
    Diagnostics diags(options.quizPath);
    // A failed load returns its own code (1 or 2), and its diagnostics have already been printed.
    if (int code = loadQuiz(options.quizPath, quiz, diags, err)) return code;

    std::string problem;
    CompressedPackage package;
    if (!compressPackage(quiz, options.scramble, package, problem))
        return fail(err, options.quizPath, problem, kExitRefused);

    std::vector<uint8_t> playerBytes;
    if (!readWholeFile(options.playerPath, playerBytes, problem)) return fail(err, options.playerPath, problem, kExitFiles);
    PeImage player;
    // An unreadable player gives 2, but one that is not a valid PE image is refused with 1.
    if (!readPeImage(std::move(playerBytes), player, problem)) return fail(err, options.playerPath, problem, kExitRefused);
    std::vector<ResourceEntry> media;
    std::string baseDir = fs::u8path(options.quizPath).parent_path().u8string();
    if (!mediaResources(quiz, baseDir, media, problem)) return fail(err, options.quizPath, problem, kExitFiles);
    std::vector<uint8_t> packed;
    if (!packPlayer(player, std::move(media), package, packed, problem))
        return fail(err, options.playerPath, problem, kExitRefused);
    if (!writeFileAtomically(options.outputPath, std::string(packed.begin(), packed.end()), problem))
        return fail(err, options.outputPath, problem, kExitFiles);
    // The depfile is written only after the program itself, so it never lists inputs for a failed
    // build.
    if (!options.depfilePath.empty() && !writeDepfile(options, quiz, problem))
        return fail(err, options.depfilePath, problem, kExitFiles);
    return 0;
}

int unpackCommand(const std::string& packedPath, const std::string& outputDir, std::ostream& err) {
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!readWholeFile(packedPath, bytes, problem)) return fail(err, packedPath, problem, kExitFiles);
    PeImage image;
    std::vector<ResourceEntry> resources;
    QuizModel quiz;
    if (!readPeImage(std::move(bytes), image, problem) || !readResources(image, resources, problem) ||
        !readPackedQuiz(image, resources, quiz, problem))
        return fail(err, packedPath, problem, kExitRefused);
    std::error_code ec;
    // create_directories reports no error when the folder already exists, so unpacking into an
    // existing folder works.
    fs::create_directories(fs::u8path(outputDir), ec);
    if (ec) return fail(err, outputDir, "dossier impossible a creer: " + ec.message(), kExitFiles);
    if (!extractMedia(resources, quiz, outputDir, problem)) return fail(err, outputDir, problem, kExitFiles);
    convertTextsToUtf8(quiz);
    std::string tomlPath = (fs::u8path(outputDir) / "quiz.toml").u8string();
    if (!writeFileAtomically(tomlPath, writeQuizToml(quiz), problem)) return fail(err, tomlPath, problem, kExitFiles);
    return 0;
}
