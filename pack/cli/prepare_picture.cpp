// tamzo-prepare-picture: prepares picture files as tamzo-pack build does and prints, for each,
// the sizes before and after and a hash of the bytes it would store. Built natively and as
// WebAssembly (run by node), so that the two can be compared byte for byte.
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pack/lib/picture_prepare.h"

namespace {

constexpr int kBox = 260;

uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

void report(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) {
        std::printf("%s: erreur: lecture impossible\n", path);
        return;
    }
    PreparedPicture prepared;
    std::string problem;
    if (!preparePicture(file, kBox, kBox, prepared, problem)) {
        std::printf("%s: erreur: %s\n", path, problem.c_str());
        return;
    }
    std::printf("%s: %d x %d -> %d x %d, %zu octets, %016" PRIx64 " (%s)\n", path, prepared.widthBefore,
                prepared.heightBefore, prepared.width, prepared.height, prepared.bytes.size(), fnv1a(prepared.bytes),
                prepared.what.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) report(argv[i]);
    return 0;
}
