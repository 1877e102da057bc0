#pragma once
// The LZW compressor of the quiz package: writes exactly the stream that expandBlock reads.
// The first code is 9 bits and holds the first byte; a widen code (257) comes right before
// the first code that needs one more bit; a clear code (258) comes before the next free
// dictionary code would reach 4096; the end code (256) closes the stream, and the last byte is
// padded with zero bits.
//
// Empty input gives an empty stream: the format has no way to say "no bytes" (its first code
// is always a byte), and the player refuses an empty stream with kExpandNoFirstCode.
// The size limits of the player (at most 120000 bytes expanded, 65535 compressed) are the
// caller's to check.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> lzwCompress(const uint8_t* data, size_t size);
std::vector<uint8_t> lzwCompress(const std::string& data);
std::vector<uint8_t> lzwCompress(const std::vector<uint8_t>& data);
