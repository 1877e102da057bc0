#pragma once
// The stand-in player of the PE tests, read from disk.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> fixturePlayer() { return readBytes(TAMZO_FIXTURE_PLAYER); }
