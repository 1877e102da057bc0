#pragma once
// The built-in link block: the first block of the quiz package, kept in the player's own
// initialised data rather than in a resource.
//
// It is exactly kLinkBlockSize (70) bytes, alone in a data section named ".tzlink", so that
// the authoring tool finds it by that section name and overwrites it in a copy of the
// player. The block starts the section; the linker may pad the section after it with zeros
// (the i686 MinGW linker makes it 96 bytes). It holds an LZW stream (the format expandBlock reads, never scrambled), padded
// with zero bytes after the stream; expanded, it is two bytes that are not read, then the
// linkText field (at most 24 characters) and the footerText field (at most 42), each ended
// by '|'.
#include <cstdint>

constexpr uint32_t kLinkBlockSize = 70;
constexpr char kLinkBlockSection[] = ".tzlink";

extern uint8_t linkBlock[kLinkBlockSize];
