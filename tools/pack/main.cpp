// tamzo-pack: writes a quiz described in TOML into a copy of the Tamzo player, checks a
// description, or takes a packed quiz apart again.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "tools/pack/html_export.h"
#include "tools/pack/pack_commands.h"

namespace {

// The player that sits beside the tool, the default for --player.
std::string defaultPlayer(const char* argv0) {
    std::filesystem::path self(argv0);
    return (self.parent_path() / "tamzo.exe").string();
}

}  // namespace

int main(int argc, char** argv) {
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

    std::string checkPath;
    CLI::App* checkCmd = app.add_subcommand("check", "verifie seulement le quiz et signale les reponses difficiles a taper");
    checkCmd->add_option("quiz", checkPath, "description du quiz (.toml)")->required();

    std::string packedPath, outputDir;
    CLI::App* unpackCmd = app.add_subcommand("unpack", "extrait le TOML et les medias d'un quiz produit");
    unpackCmd->add_option("exe", packedPath, "programme d'un quiz")->required();
    unpackCmd->add_option("-o,--output", outputDir, "dossier ou ecrire quiz.toml et les medias")->required();

    std::string pageInput, pagePath;
    CLI::App* htmlCmd = app.add_subcommand("html", "produit une page web autonome qui joue le quiz (depuis le TOML ou le .exe)");
    htmlCmd->add_option("quiz", pageInput, "description du quiz (.toml) ou programme d'un quiz (.exe)")->required();
    htmlCmd->add_option("-o,--output", pagePath, "page a produire (.html)")->required();

    CLI11_PARSE(app, argc, argv);
    build.scramble = !noScramble;
    if (*buildCmd) return buildCommand(build, std::cerr);
    if (*checkCmd) return checkCommand(checkPath, std::cerr);
    if (*htmlCmd) return htmlCommand(pageInput, pagePath, std::cerr);
    return unpackCommand(packedPath, outputDir, std::cerr);
}
