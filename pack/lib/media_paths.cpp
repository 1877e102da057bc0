#include "pack/lib/media_paths.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

bool refuse(std::string& problem, const std::string& why) {
    problem = why;
    return false;
}

// Whether inner lies in outer, both canonical.
bool isInside(const fs::path& inner, const fs::path& outer) {
    auto mismatch = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return mismatch.first == outer.end();
}

}  // namespace

fs::path pathFromUtf8(std::string utf8) {
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return fs::u8path(utf8);
}

std::string utf8FromPath(const fs::path& path) { return path.u8string(); }

fs::path quizFolder(const std::string& quizPath) {
    fs::path folder = fs::u8path(quizPath).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

bool resolveMediaPath(const fs::path& folder, const std::string& written, fs::path& file, std::string& problem) {
    std::string slashed = written;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    fs::path relative = fs::u8path(slashed);
    // "C:x" and "//server/share" are not absolute everywhere, but reach outside on Windows.
    bool driveLetter = slashed.size() >= 2 && slashed[1] == ':';
    if (slashed.empty() || slashed[0] == '/' || driveLetter || relative.has_root_name() || relative.is_absolute())
        return refuse(problem, "chemin absolu refuse: le fichier doit etre dans le dossier du quiz: " + written);
    for (const fs::path& part : relative)
        if (part == "..") return refuse(problem, "chemin qui sort du dossier du quiz (..) refuse: " + written);
    std::error_code ec;
    fs::path candidate = folder / relative;
    if (!fs::is_regular_file(candidate, ec)) return refuse(problem, "fichier introuvable: " + written);
    fs::path real = fs::canonical(candidate, ec);
    fs::path realFolder = ec ? fs::path() : fs::canonical(folder, ec);
    if (ec) return refuse(problem, "chemin illisible: " + written);
    if (!isInside(real, realFolder))
        return refuse(problem, "lien vers un fichier hors du dossier du quiz refuse: " + written);
    file = candidate;
    return true;
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    fs::path absoluteA = fs::absolute(a, ec);
    fs::path absoluteB = ec ? fs::path() : fs::absolute(b, ec);
    return !ec && absoluteA.lexically_normal() == absoluteB.lexically_normal();
}
