/*
 * Runs the check, build and unpack commands. Each command reads its input whole under a size cap
 * and reports any problem through fail with an exit code: kExitFiles for file trouble,
 * kExitRefused for content. Output is written only after every check has passed. build loads and
 * checks the quiz, refuses outputs that are also inputs, compresses the package, embeds it and the
 * media in the player image, and writes the program, then the depfile if one is asked for. unpack
 * reads a quiz page or a packed program, recovers the quiz and its media, mends the quiz so that
 * build would take it, and writes every file together.
 */
#include "pack/lib/pack_commands.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/quiz/package_parse.h"
#include "pack/lib/cp1252.h"
#include "pack/lib/link_scan.h"
#include "pack/lib/media_paths.h"
#include "pack/lib/output_files.h"
#include "pack/lib/pack_files.h"
#include "pack/lib/package_blocks.h"
#include "pack/lib/packed_player.h"
#include "pack/lib/page_reader.h"
#include "pack/lib/quiz_check.h"
#include "pack/lib/quiz_media.h"
#include "pack/lib/quiz_toml.h"
#include "pack/lib/unpack_mend.h"

namespace fs = std::filesystem;

// A quiz description of 96 questions with every text at its longest, all escaped, stays
// under 1 MB; beyond 4 MB it is no quiz, and parsing it would cost memory for nothing.
constexpr uintmax_t kMaxQuizFile = 4u * 1024 * 1024;

// Media and player with room to spare for the package and the resource tree.
static_assert(kMaxMediaTotal + kMaxPlayerFile + 1024 * 1024 <= kMaxInputFile, "build would write what unpack refuses");

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& problem, uintmax_t limit) {
    std::error_code ec;
    uintmax_t size = fs::file_size(fs::u8path(path), ec);
    // The size is taken before the file is opened and the buffer is sized to it: a file that grows
    // meanwhile is read only up to that size, and one that shrinks fails the read.
    if (ec || size > limit) {
        // limit >> 20 turns bytes into megabytes, rounded down: kMaxQuizFile prints as 4.
        problem = ec ? "fichier illisible ou absent" : "fichier de plus de " + std::to_string(limit >> 20) + " Mo";
        return false;
    }
    std::ifstream in(fs::u8path(path), std::ios::binary);
    bytes.assign(static_cast<size_t>(size), 0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        problem = "lecture impossible";
        return false;
    }
    return true;
}

// Problems may quote paths and texts from the input: they are shown escaped.
int fail(std::ostream& err, const std::string& file, const std::string& problem, int code) {
    err << printableText(file) << ": erreur: " << printableText(problem) << '\n';
    return code;
}

// Reads, checks and converts a quiz description. Gives the exit code of a failure, or 0.
int loadQuiz(const std::string& quizPath, QuizModel& converted, Diagnostics& diags, std::ostream& err,
             PicturePolicy pictures) {
    std::vector<uint8_t> bytes;
    std::string problem;
    // A file that cannot be read gives kExitFiles; problems in the quiz itself give kExitRefused
    // below.
    if (!readWholeFile(quizPath, bytes, problem, kMaxQuizFile)) return fail(err, quizPath, problem, kExitFiles);
    QuizModel source;
    // Validation and the media checks run only if the TOML parses; the diagnostics are printed in
    // every case, and any error among them makes the result nonzero even when converted was
    // filled.
    if (readQuizToml(std::string(bytes.begin(), bytes.end()), source, diags)) {
        converted = validateQuiz(source, diags);
        checkMediaFiles(source, utf8FromPath(quizFolder(quizPath)), diags, pictures);
    }
    diags.print(err);
    return diags.hasErrors() ? kExitRefused : 0;
}

bool outputsNameNoInput(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs,
                        std::string& file, std::string& problem) {
    // Each output is compared with every input and with the outputs before it, so each pair of
    // outputs is compared once: with outputs A and B, A meets the inputs, and B meets the inputs
    // and A.
    for (size_t i = 0; i < outputs.size(); ++i) {
        std::vector<NamedFile> others(inputs);
        others.insert(others.end(), outputs.begin(), outputs.begin() + i);
        for (const NamedFile& input : others) {
            if (!sameFile(pathFromUtf8(outputs[i].path), pathFromUtf8(input.path))) continue;
            file = outputs[i].path;
            problem = "fichier de sortie identique a " + input.role + " (" + input.path + "): rien n'est ecrit";
            return false;
        }
    }
    return true;
}

std::vector<NamedFile> mediaInputs(const QuizModel& quiz, const std::string& quizPath) {
    std::vector<NamedFile> media;
    fs::path folder = quizFolder(quizPath);
    for (size_t i = 0; i < quiz.questions.size(); ++i)
        for (const std::string* path : {&quiz.questions[i].picture, &quiz.questions[i].clip, &quiz.questions[i].answerPicture})
            if (!path->empty())
                media.push_back({utf8FromPath(folder / pathFromUtf8(*path)), "un media de la question " + std::to_string(i + 1)});
    return media;
}

namespace {

bool writeDepfile(const BuildOptions& options, const QuizModel& quiz, std::string& problem) {
    fs::path folder = quizFolder(options.quizPath);
    // A space is the only character escaped, with a backslash, so a path holding spaces stays one
    // dependency.
    auto escaped = [](std::string path) {
        std::string out;
        for (char c : path) out += c == ' ' ? std::string("\\ ") : std::string(1, c);
        return out;
    };
    // One line: the output as target, then the quiz, the player and each question's media, in that
    // order.
    std::string text = escaped(options.outputPath) + ":";
    for (const std::string& path : {options.quizPath, options.playerPath}) text += " " + escaped(path);
    for (const QuizQuestion& q : quiz.questions)
        for (const std::string* media : {&q.picture, &q.clip, &q.answerPicture})
            if (!media->empty()) text += " " + escaped(utf8FromPath(folder / pathFromUtf8(*media)));
    return writeFileAtomically(fs::u8path(options.depfilePath), text + "\n", problem);
}

// unpack never replaces a file of the output folder unless asked to: it may be the author's
// own quiz.toml.
bool checkUnpackTargets(const fs::path& folder, const std::vector<OutputFile>& files, bool force,
                        std::string& problem) {
    // With force, writeFilesTogether replaces the existing files, keeping the old ones aside until
    // every new one is in place.
    if (force) return true;
    for (const OutputFile& f : files) {
        std::error_code ec;
        // symlink_status makes a link count as existing even when it leads nowhere.
        if (fs::exists(fs::symlink_status(folder / fs::u8path(f.name), ec))) {
            problem = f.name + " existe deja: choisir un dossier vide, ou --force pour le remplacer";
            return false;
        }
    }
    return true;
}

}  // namespace

int checkCommand(const std::string& quizPath, std::ostream& err) {
    QuizModel quiz;
    Diagnostics diags(quizPath);
    return loadQuiz(quizPath, quiz, diags, err);
}

int buildCommand(const BuildOptions& options, std::ostream& err) {
    // The output and the depfile must each be a file of their own: never the quiz description,
    // the player, a media file, or one another.
    std::vector<NamedFile> outputs = {{options.outputPath, "le programme produit"}};
    if (!options.depfilePath.empty()) outputs.push_back({options.depfilePath, "la liste des fichiers utilises"});
    std::vector<NamedFile> inputs = {{options.quizPath, "la description du quiz"}, {options.playerPath, "le lecteur"}};
    std::string file, problem;
    // Checked before loading, so a clash is reported without parsing the quiz; media names are
    // known only after loading, hence the second check below.
    if (!outputsNameNoInput(outputs, inputs, file, problem)) return fail(err, file, problem, kExitFiles);
    QuizModel quiz;
    Diagnostics diags(options.quizPath);
    // A nonzero code from loadQuiz is returned as it is, its diagnostics already printed.
    if (int code = loadQuiz(options.quizPath, quiz, diags, err, options.pictures)) return code;
    if (!outputsNameNoInput(outputs, mediaInputs(quiz, options.quizPath), file, problem))
        return fail(err, file, problem, kExitFiles);

    CompressedPackage package;
    // Compression comes before the player is read, so a quiz that cannot be packaged is refused
    // first.
    if (!compressPackage(quiz, options.scramble, package, problem))
        return fail(err, options.quizPath, problem, kExitRefused);

    std::vector<uint8_t> playerBytes;
    if (!readWholeFile(options.playerPath, playerBytes, problem, kMaxPlayerFile))
        return fail(err, options.playerPath, problem, kExitFiles);
    PeImage player;
    // playerBytes is moved into the image and not used afterwards.
    if (!readPeImage(std::move(playerBytes), player, problem)) return fail(err, options.playerPath, problem, kExitRefused);
    std::vector<ResourceEntry> media;
    std::vector<PictureSummary> pictures;
    if (!mediaResources(quiz, utf8FromPath(quizFolder(options.quizPath)), media, problem, options.pictures, &pictures))
        return fail(err, options.quizPath, problem, kExitFiles);
    printPictureSummary(err, options.quizPath, pictures);
    std::vector<uint8_t> packed;
    if (!packPlayer(player, std::move(media), package, packed, problem))
        return fail(err, options.playerPath, problem, kExitRefused);
    // The limits above keep it so; a program unpack and html would refuse is never written.
    if (packed.size() > kMaxInputFile)
        return fail(err, options.outputPath, "le programme produit ferait plus de 256 Mo: rien n'est ecrit", kExitRefused);
    // The program is written before the depfile: a depfile that fails leaves the new program in
    // place but still returns kExitFiles.
    if (!writeFileAtomically(fs::u8path(options.outputPath), packed.data(), packed.size(), problem))
        return fail(err, options.outputPath, problem, kExitFiles);
    if (!options.depfilePath.empty() && !writeDepfile(options, quiz, problem))
        return fail(err, options.depfilePath, problem, kExitFiles);
    return 0;
}

int unpackCommand(const std::string& packedPath, const std::string& outputDir, std::ostream& err, bool force) {
    std::vector<uint8_t> bytes;
    std::string problem;
    // No limit is passed, so readWholeFile's default cap applies.
    if (!readWholeFile(packedPath, bytes, problem)) return fail(err, packedPath, problem, kExitFiles);
    QuizModel quiz;
    std::vector<OutputFile> files;
    // Anything looksLikePage does not accept is read as a program image.
    if (looksLikePage(bytes)) {
        // A quiz page embeds the same package and media as the program it was made from.
        PagePackage page;
        if (!readPagePackage(std::string(bytes.begin(), bytes.end()), page, problem) ||
            !readPageQuiz(page, quiz, problem))
            return fail(err, packedPath, problem, kExitRefused);
        extractMedia(page.media, quiz, files);
    } else {
        PeImage image;
        std::vector<ResourceEntry> resources;
        LinkBlockSource linkSource = LinkBlockSource::Section;
        if (!readPeImage(std::move(bytes), image, problem) || !readResources(image, resources, problem) ||
            !readPackedQuiz(image, resources, quiz, problem, &linkSource))
            return fail(err, packedPath, problem, kExitRefused);
        // A program without a link block is still unpacked with the default link block, and a
        // warning is shown.
        if (linkSource == LinkBlockSource::Defaults) err << printableText(packedPath) << ": " << kNoLinkBlockWarning << '\n';
        std::vector<uint8_t>().swap(image.file);  // read: the media are held as resources, then as files
        extractMedia(resources, quiz, files);
    }
    Diagnostics mended(packedPath);
    // mendForBuild may change the quiz and reports in mended; nothing is written only when it says
    // build would refuse the result.
    bool builds = mendForBuild(quiz, mended);
    mended.print(err);
    if (!builds) return fail(err, packedPath, "ce quiz ne se reconstruirait pas avec build: rien n'est ecrit", kExitRefused);
    convertTextsToUtf8(quiz);
    std::string toml = writeQuizToml(quiz);
    // quiz.toml goes last, after the media files extractMedia added.
    files.push_back({"quiz.toml", std::vector<uint8_t>(toml.begin(), toml.end())});

    fs::path folder = fs::u8path(outputDir);
    std::vector<NamedFile> outputs;
    for (const OutputFile& f : files) outputs.push_back({utf8FromPath(folder / fs::u8path(f.name)), ""});
    std::string file;
    // Refuses when any output name resolves to the packed file itself, which writing would
    // replace.
    if (!outputsNameNoInput(outputs, {{packedPath, "le programme du quiz"}}, file, problem)) return fail(err, file, problem, kExitFiles);
    if (!checkUnpackTargets(folder, files, force, problem)) return fail(err, outputDir, problem, kExitFiles);
    std::error_code ec;
    // create_directories returns true only when it made the folder; that flag lets a failed write
    // remove a folder this run created, and fs::remove removes a folder only when it is empty.
    bool created = fs::create_directories(folder, ec);
    if (ec) return fail(err, outputDir, "dossier impossible a creer: " + ec.message(), kExitFiles);
    if (!writeFilesTogether(folder, files, problem)) {
        if (created) fs::remove(folder, ec);
        return fail(err, outputDir, problem, kExitFiles);
    }
    return 0;
}
