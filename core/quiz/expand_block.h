#pragma once
// The package decompressor: expands one LZW block of the quiz package.
//
// Stream format: codes packed most significant bit first, 9 bits wide at the start and after
// every clear; the first code's low 8 bits are the first byte of the data. 256 ends the data,
// 257 makes the following codes one bit wider, 258 clears the dictionary (the previous
// string survives the clear). Codes from 259 up are dictionary strings; a code may equal the
// next free code (the string that ends with its own first byte).
#include <cstdint>

// Control codes and limits of the stream, shared with the compressor of the authoring tool.
constexpr uint32_t kLzwEndCode = 256;
constexpr uint32_t kLzwWidenCode = 257;
constexpr uint32_t kLzwClearCode = 258;
constexpr uint32_t kLzwFirstFreeCode = 259;
constexpr uint32_t kLzwDictionarySize = 4096;  // codes 0 to 4095
constexpr uint32_t kLzwStartWidth = 9;

constexpr uint32_t kExpandOutputSize = 120000;   // every output buffer has this size
constexpr uint32_t kExpandMaxInputLength = 65535;

// Results of expandBlock.
constexpr int32_t kExpandOk = 0;             // the end code was reached
constexpr int32_t kExpandNoMemory = -4;      // the output buffer could not be allocated
constexpr int32_t kExpandNoFirstCode = -5;   // fewer than 9 bits of input
constexpr int32_t kExpandBadStream = -7;     // input ended early, or a code outside the format

// Expands `inputLength` bytes at `input`. On every result but kExpandNoMemory, *output
// receives a buffer of kExpandOutputSize bytes holding what was produced (no terminating
// zero), owned by the caller and released with freeExpandedBlock, and *outputLength the
// number of bytes produced plus 2. On kExpandNoMemory *output is null and *outputLength 0.
//
// Streams outside the format fail with kExpandBadStream, handing back what was produced
// before the fault: more than kExpandOutputSize bytes of output, a dictionary string stored at
// code 4096 (no clear in time), a string longer than 4095 bytes, a width above 32 bits, and
// input longer than kExpandMaxInputLength bytes (nothing produced).
int32_t expandBlock(const uint8_t* input, uint32_t inputLength, uint8_t** output, uint32_t* outputLength);

// Releases a buffer handed back by expandBlock; null is ignored.
void freeExpandedBlock(uint8_t* output);

// Called with the message text when the output buffer cannot be allocated. The Windows shell
// installs one that shows it in a message box; by default nothing is shown.
using ExpandNoticeHook = void (*)(const char* text);
void setExpandNoticeHook(ExpandNoticeHook hook);

// The text handed to the notice hook.
extern const char kExpandNoMemoryText[];
