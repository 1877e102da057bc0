#include "pack/lib/output_files.h"

#include <fstream>

#include "pack/lib/media_paths.h"

namespace fs = std::filesystem;

namespace {

fs::path temporaryFor(const fs::path& target) {
    fs::path temporary = target;
    temporary += ".partiel";
    return temporary;
}

// A temporary left by an earlier run, or a link planted under its name, is removed first
// (remove takes the link itself), so the stream creates a new file.
bool writeTemporary(const fs::path& temporary, const char* data, size_t size, std::string& problem) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    out.close();
    if (out) return true;
    fs::remove(temporary, ignored);
    problem = "ecriture impossible: " + utf8FromPath(temporary);
    return false;
}

bool moveIntoPlace(const fs::path& temporary, const fs::path& target, std::string& problem) {
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {  // Windows refuses to rename over an existing file
        fs::remove(target, ec);
        fs::rename(temporary, target, ec);
    }
    if (!ec) return true;
    std::error_code ignored;
    fs::remove(temporary, ignored);
    problem = "renommage impossible: " + utf8FromPath(target) + ": " + ec.message();
    return false;
}

}  // namespace

bool writeFileAtomically(const fs::path& target, const std::string& bytes, std::string& problem) {
    fs::path temporary = temporaryFor(target);
    return writeTemporary(temporary, bytes.data(), bytes.size(), problem) && moveIntoPlace(temporary, target, problem);
}

bool writeFilesTogether(const fs::path& folder, const std::vector<OutputFile>& files, std::string& problem) {
    size_t written = 0;
    for (; written < files.size(); ++written) {
        const OutputFile& f = files[written];
        fs::path temporary = temporaryFor(folder / fs::u8path(f.name));
        if (!writeTemporary(temporary, reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size(), problem)) break;
    }
    bool complete = written == files.size();
    for (size_t i = 0; i < files.size(); ++i) {
        fs::path target = folder / fs::u8path(files[i].name);
        std::error_code ignored;
        if (!complete && i < written) fs::remove(temporaryFor(target), ignored);
        if (complete && !moveIntoPlace(temporaryFor(target), target, problem)) complete = false;
    }
    return complete;
}
