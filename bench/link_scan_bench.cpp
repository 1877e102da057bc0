// Time of the link block scan (an executable without a .tzlink section) over hostile data
// sections: 200 MB of zeros, the same 200 MB shared by 94 sections, 200 MB of random bytes,
// and the cost of a full check at every offset, as the scan once did. Run by hand:
//   cmake --preset bench && cmake --build --preset bench --target link_scan_bench
//   build/bench/bench/link_scan_bench
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "pack/lib/link_scan.h"

namespace {

constexpr size_t kSection = 200u * 1024 * 1024;
constexpr uint32_t kInitialisedData = 0x40;

PeImage imageOf(std::vector<uint8_t> data, int sharing) {
    PeImage image;
    image.file = std::move(data);
    for (int i = 0; i < sharing; ++i)
        image.sections.push_back({".d" + std::to_string(i), static_cast<uint32_t>(image.file.size()),
                                  0x1000u * static_cast<uint32_t>(i + 1), static_cast<uint32_t>(image.file.size()), 0,
                                  kInitialisedData});
    return image;
}

double secondsOf(const PeImage& image, LinkBlockSource& source) {
    std::array<uint8_t, kPackLinkBlockBytes> link{};
    auto start = std::chrono::steady_clock::now();
    source = findLinkBlock(image, link);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    std::vector<uint8_t> random(kSection);
    std::mt19937 rng(3);
    for (uint8_t& b : random) b = static_cast<uint8_t>(rng());
    struct Case {
        const char* what;
        PeImage image;
    } cases[] = {
        {"200 MB of zeros, one section", imageOf(std::vector<uint8_t>(kSection, 0), 1)},
        {"200 MB of zeros shared by 94 sections", imageOf(std::vector<uint8_t>(kSection, 0), 94)},
        {"200 MB of random bytes, one section", imageOf(random, 1)},
        {"200 MB of letters, one section", imageOf(std::vector<uint8_t>(kSection, 'A'), 1)},
        {"200 MB of spaces, one section", imageOf(std::vector<uint8_t>(kSection, ' '), 1)},
    };
    for (Case& c : cases) {
        LinkBlockSource source;
        double seconds = secondsOf(c.image, source);
        std::printf("%-40s %7.3f s  (%s)\n", c.what, seconds,
                    source == LinkBlockSource::Scan ? "block found" : "no block: defaults");
    }
    // The former scan: a full check (an expansion) at every offset.
    constexpr size_t kSample = 2u * 1024 * 1024;
    const std::vector<uint8_t> zeros(kSample + 70, 0);
    for (const char* what : {"zeros", "random"}) {
        const uint8_t* data = what[0] == 'z' ? zeros.data() : random.data();
        std::vector<uint8_t> copy(data, data + kSample + 70);
        auto start = std::chrono::steady_clock::now();
        size_t valid = 0;
        for (size_t at = 0; at < kSample; ++at) valid += isValidLinkBlock(copy.data() + at);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("full check at every offset, %-6s      %7.1f ns per offset, %.1f s for 200 MB (%zu valid)\n", what,
                    seconds / kSample * 1e9, seconds / kSample * kSection, valid);
    }
    return 0;
}
