#include "pack/cli/studio_command.h"

#include <filesystem>

#include "pack/cli/studio_template.h"
#include "pack/lib/html_export.h"
#include "pack/lib/output_files.h"
#include "pack/lib/pack_files.h"
#include "pack/lib/pe_image.h"

namespace {

// The player goes into the editor's page as base64 in place of this marker, once.
constexpr char kPlayerMarker[] = "@STUDIO_PLAYER@";

}  // namespace

int studioCommand(const std::string& playerPath, const std::string& outputPath, std::ostream& err) {
    if (kStudioTemplateSize == 0)
        return fail(err, outputPath, "cette copie de tamzo-pack a ete construite sans l'editeur (Emscripten absent)",
                    kExitRefused);
    std::vector<uint8_t> player;
    std::string problem;
    if (!readWholeFile(playerPath, player, problem)) return fail(err, playerPath, problem, kExitFiles);
    // The editor packs quizzes into this file: it must be a player the tool can pack.
    PeImage image;
    if (!readPeImage(std::vector<uint8_t>(player), image, problem)) return fail(err, playerPath, problem, kExitRefused);
    std::string page(reinterpret_cast<const char*>(kStudioTemplate), kStudioTemplateSize);
    size_t at = page.find(kPlayerMarker);
    if (at == std::string::npos) return fail(err, outputPath, "modele de l'editeur sans place pour le lecteur", kExitRefused);
    page.replace(at, sizeof kPlayerMarker - 1, base64(player.data(), player.size()));
    if (!writeFileAtomically(std::filesystem::u8path(outputPath), page, problem))
        return fail(err, outputPath, problem, kExitFiles);
    return 0;
}
