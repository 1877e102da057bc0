#pragma once
// tamzo-pack html: one self-contained web page playing a quiz, from its description or from
// a quiz executable. The page embeds the package as the executable stores it (link block and
// the two PATCH blocks), the pictures and clips, and the core compiled to WebAssembly.
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pack/lib/picture_policy.h"
#include "pack/lib/quiz_model.h"
#include "pack/lib/resource_tree.h"

// What a page is made of: the stored package and the media resources (as in the executable).
struct PagePackage {
    std::array<uint8_t, kPackLinkBlockBytes> link{};
    std::vector<uint8_t> questions;  // PATCH 104, as stored
    std::vector<uint8_t> codes;      // PATCH 105, as stored
    std::vector<ResourceEntry> media;
    std::string title;  // UTF-8, for the page's title
};

// The page's text, from the template; empty when this build carries no template.
std::string buildPage(const PagePackage& package);

// The command: QUIZ.toml or QUIZ.exe in, page out. Exit codes as the other commands.
int htmlCommand(const std::string& inputPath, const std::string& outputPath, std::ostream& err,
                PicturePolicy pictures = PicturePolicy::prepare);

// Standard base64, for the data embedded in the page.
std::string base64(const uint8_t* data, size_t size);
void appendBase64(std::string& out, const uint8_t* data, size_t size);
