#pragma once
// Writing the tool's output: each file under a temporary name beside its target, renamed
// into place only once complete, so that a failed run leaves no partial file and a link
// already standing at the target is replaced, never followed.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct OutputFile {
    std::string name;  // inside the output folder, made by the tool ("image01.jpg")
    std::vector<uint8_t> bytes;
};

bool writeFileAtomically(const std::filesystem::path& target, const std::string& bytes, std::string& problem);

// Writes every file into folder, or none of them: all are written under temporary names
// first, and renamed only when all are complete.
bool writeFilesTogether(const std::filesystem::path& folder, const std::vector<OutputFile>& files,
                        std::string& problem);
