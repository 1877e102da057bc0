// Throughput of expandBlock and lzwCompress on blocks at the player's limit. Run by hand:
//   cmake --preset bench && cmake --build build/bench && build/bench/bench/expand_bench
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/quiz/expand_block.h"
#include "pack/lib/lzw_compress.h"

namespace {

// Builds exactly size bytes from a fixed word list chosen by a seeded generator, so every run
// packs the same input; the last word is cut at size.
std::vector<uint8_t> quizText(size_t size) {
    static const char* const words[] = {"Quel ", "est ", "le ", "nom ", "de ", "la ", "capitale ", "du ",
                                        "fleuve|", "ch\xE2teau ", "Loire|", "\r\n", "1789 ", "r\xE9ponse "};
    // Fixed seed 1 keeps the text identical between runs, so timings stay comparable.
    std::mt19937 rng(1);
    std::string text;
    while (text.size() < size) text += words[rng() % std::size(words)];
    text.resize(size);
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> randomBytes(size_t size) {
    // Seed 2 gives the same bytes on every run; random bytes stand beside the text as input with
    // little repetition.
    std::mt19937 rng(2);
    std::vector<uint8_t> data(size);
    for (uint8_t& b : data) b = static_cast<uint8_t>(rng());
    return data;
}

template <typename F>
double secondsPerRun(int runs, F&& f) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) f();
    // Average seconds per call: total elapsed over runs, e.g. 0.02 s over 200 runs gives 100 us.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

void measure(const char* name, const std::vector<uint8_t>& data) {
    // Compressed once, outside the timing, so the expansion loop times only expandBlock.
    std::vector<uint8_t> packed = lzwCompress(data);
    const int runs = 200;
    double expand = secondsPerRun(runs, [&] {
        uint8_t* out = nullptr;
        uint32_t length = 0;
        // A failed expansion is reported but its time still counts in the average.
        if (expandBlock(packed.data(), static_cast<uint32_t>(packed.size()), &out, &length) != kExpandOk)
            std::fprintf(stderr, "expansion failed\n");
        freeExpandedBlock(out);
    });
    // The result is discarded; only the time matters.
    double compress = secondsPerRun(runs, [&] { lzwCompress(data); });
    // MB/s is the unpacked size over seconds per run, e.g. 4000 bytes in 100 us gives 40 MB/s.
    std::printf("%-12s %7zu -> %6zu bytes  expand %7.1f us (%6.1f MB/s)  compress %7.1f us (%6.1f MB/s)\n", name,
                data.size(), packed.size(), expand * 1e6, data.size() / expand / 1e6, compress * 1e6,
                data.size() / compress / 1e6);
}

}  // namespace

int main() {
    // A small and a large text block, then random bytes.
    measure("quiz text", quizText(4000));
    measure("quiz text", quizText(120000));
    measure("random", randomBytes(36000));
    return 0;
}
