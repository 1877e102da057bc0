// tamzo-pack: writes a quiz described in TOML into a copy of the Tamzo player, checks a
// description, or takes a packed quiz apart again.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <new>
#include <vector>

#include "pack/lib/cp1252.h"
#include "pack/lib/media_paths.h"
#include "pack/lib/html_export.h"
#include "pack/lib/pack_commands.h"
#include "pack/cli/studio_command.h"

namespace {

// The player that sits beside the tool, the default for --player.
std::string defaultPlayer(const char* argv0) {
    return utf8FromPath(std::filesystem::u8path(argv0).parent_path() / "tamzo.exe");
}

// The commands, given their arguments as UTF-8 text.
int run(int argc, char** argv) {
    CLI::App app{"tamzo-pack: ecrit un quiz Tamzo (TOML UTF-8) dans une copie du lecteur tamzo.exe"};
    // Options are written -o and --player everywhere; a path that starts with '/' (as Wine and
    // Unix give them) is a path, not a Windows-style switch.
    app.allow_windows_style_options(false);
    app.require_subcommand(1);

    BuildOptions build;
    build.playerPath = defaultPlayer(argv[0]);
    bool noScramble = false;
    CLI::App* buildCmd = app.add_subcommand("build", "verifie le quiz et produit le programme du quiz");
    buildCmd->add_option("quiz", build.quizPath, "description du quiz (.toml)")->required();
    buildCmd->add_option("-o,--output", build.outputPath, "programme a produire (.exe)")->required();
    buildCmd->add_option("--player", build.playerPath, "lecteur a copier")->capture_default_str();
    buildCmd->add_flag("--no-scramble", noScramble, "ne pas embrouiller les blocs PATCH");
    buildCmd->add_option("--depfile", build.depfilePath, "ecrit la liste des fichiers utilises (pour le build)");
    std::string pictures = "prepare";
    const char* picturesHelp = "prepare: images redressees, reduites a leur case et reencodees; keep: fichiers gardes tels quels";
    buildCmd->add_option("--pictures", pictures, picturesHelp)->check(CLI::IsMember({"prepare", "keep"}))->capture_default_str();

    std::string checkPath;
    CLI::App* checkCmd = app.add_subcommand("check", "verifie seulement le quiz et signale les reponses difficiles a taper");
    checkCmd->add_option("quiz", checkPath, "description du quiz (.toml)")->required();

    std::string packedPath, outputDir;
    bool force = false;
    CLI::App* unpackCmd = app.add_subcommand("unpack", "extrait le TOML et les medias d'un quiz produit (programme ou page)");
    unpackCmd->add_option("exe", packedPath, "programme (.exe) ou page (.html) d'un quiz")->required();
    unpackCmd->add_option("-o,--output", outputDir, "dossier ou ecrire quiz.toml et les medias")->required();
    unpackCmd->add_flag("--force", force, "remplacer les fichiers deja presents dans le dossier");

    std::string pageInput, pagePath;
    CLI::App* htmlCmd = app.add_subcommand("html", "produit une page web autonome qui joue le quiz (depuis le TOML ou le .exe)");
    htmlCmd->add_option("quiz", pageInput, "description du quiz (.toml) ou programme d'un quiz (.exe)")->required();
    htmlCmd->add_option("-o,--output", pagePath, "page a produire (.html)")->required();
    htmlCmd->add_option("--pictures", pictures, picturesHelp)->check(CLI::IsMember({"prepare", "keep"}))->capture_default_str();

    std::string studioPath, studioPlayer = defaultPlayer(argv[0]);
    CLI::App* studioCmd = app.add_subcommand("studio", "produit l'editeur de quiz: une page web autonome qui porte le lecteur");
    studioCmd->add_option("-o,--output", studioPath, "editeur a produire (.html)")->required();
    studioCmd->add_option("--player", studioPlayer, "lecteur que l'editeur emporte")->capture_default_str();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;  // 0 after --help; a wrong command line is refused
    }
    build.scramble = !noScramble;
    build.pictures = pictures == "keep" ? PicturePolicy::keep : PicturePolicy::prepare;
    if (*buildCmd) return buildCommand(build, std::cerr);
    if (*checkCmd) return checkCommand(checkPath, std::cerr);
    if (*htmlCmd) return htmlCommand(pageInput, pagePath, std::cerr, build.pictures);
    if (*studioCmd) return studioCommand(studioPlayer, studioPath, std::cerr);
    return unpackCommand(packedPath, outputDir, std::cerr, force);
}

// No exception leaves the tool: whatever goes wrong ends with a message and exit code 2.
int runGuarded(std::vector<std::string> args) {
    try {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        return run(static_cast<int>(args.size()), argv.data());
    } catch (const std::bad_alloc&) {
        std::cerr << "tamzo-pack: erreur: memoire insuffisante\n";
    } catch (const std::exception& e) {
        std::cerr << "tamzo-pack: erreur: " << printableText(e.what()) << '\n';
    } catch (...) {
        std::cerr << "tamzo-pack: erreur inattendue\n";
    }
    return 2;
}

}  // namespace

#ifdef _WIN32
// Windows gives a narrow command line in the ANSI code page, which has no Greek letter and no
// emoji: the tool takes the wide one and makes it UTF-8, its own text for paths.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    try {
        for (int i = 0; i < argc; ++i) args.push_back(utf8FromPath(std::filesystem::path(argv[i])));
    } catch (const std::exception&) {
        std::cerr << "tamzo-pack: erreur: ligne de commande illisible\n";
        return 2;
    }
    return runGuarded(std::move(args));
}
#else
int main(int argc, char** argv) { return runGuarded(std::vector<std::string>(argv, argv + argc)); }
#endif
