#pragma once
// Writing the tool's output: each file under a temporary name beside its target, created
// there by this run alone (never through a link or over a file already standing there), and
// renamed into place only once complete, so that a failed run leaves no partial file and a
// link already standing at the target is replaced, never followed.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct OutputFile {
    std::string name;  // inside the output folder, made by the tool ("image01.jpg")
    std::vector<uint8_t> bytes;
};

bool writeFileAtomically(const std::filesystem::path& target, const void* data, size_t size, std::string& problem);
inline bool writeFileAtomically(const std::filesystem::path& target, const std::string& bytes, std::string& problem) {
    return writeFileAtomically(target, bytes.data(), bytes.size(), problem);
}

// Writes every file into folder, or none of them: all are written under temporary names
// first and every target is checked; files they replace are kept aside until all are in
// place, and put back if one cannot be.
bool writeFilesTogether(const std::filesystem::path& folder, const std::vector<OutputFile>& files,
                        std::string& problem);

// Called, when set, just before a temporary file is created, with its name: tests plant a
// link there at that exact step.
extern void (*gBeforeTemporaryCreated)(const std::filesystem::path& temporary);
