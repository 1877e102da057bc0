// tamzo-record-dump LINK QUESTIONS CODES: loads the three stored blocks of a package with the
// native core and prints the record (web/record_dump.h). The node test compares it with what
// the WebAssembly core prints for the same blocks.
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <vector>

#include "core/quiz/link_block.h"
#include "core/quiz/package_sequence.h"
#include "web/record_dump.h"

namespace {

std::vector<uint8_t> readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: tamzo-record-dump LINK QUESTIONS CODES\n";
        return 2;
    }
    std::vector<uint8_t> link = readAll(argv[1]);
    link.resize(kLinkBlockSize, 0);
    // All zero before the defaults, as the player's record is made.
    auto rec = std::make_unique<QuizRecord>();
    setRecordDefaults(*rec);
    PackageLoadResult result = loadPackageBlocks(*rec, link.data(), readAll(argv[2]), readAll(argv[3]));
    std::cout << dumpQuizRecord(*rec, result);
    return 0;
}
