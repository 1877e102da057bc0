#pragma once
// The zlib (RFC 1950) and DEFLATE (RFC 1951) decoder of the picture decoder. No compression
// library is used: the player carries its own.
#include <cstddef>
#include <cstdint>

// The compressed bytes may lie in several pieces (the data of consecutive IDAT chunks). The
// source hands them out in order; the inflater never reads outside a piece it was given.
struct InflateSource {
    // Gives the next piece (possibly empty) and returns true, or returns false at the end.
    bool (*nextPiece)(void* context, const uint8_t** data, size_t* size);
    void* context;
};

// Results of inflateZlib: 0 done, negative when the stream is broken, one code per cause.
enum InflateResult : int {
    inflateDone = 0,
    inflateTruncated = -1,        // the input ended inside the stream
    inflateBadHeader = -2,        // compression method not 8, or a window above 32 kB
    inflatePresetDictionary = -3, // a preset dictionary is asked for; none can be given
    inflateBadStoredLength = -4,  // stored block length does not match its complement
    inflateBadBlockType = -5,     // block type 3
    inflateBadCodeLengths = -6,   // code lengths that make no prefix code, or too many codes
    inflateBadRepeat = -7,        // a repeat with nothing before it, or past the last length
    inflateBadSymbol = -8,        // a code with no symbol, or a length or distance symbol 30+
    inflateDistanceTooFar = -9,   // a match that reaches back before the start of the output
    inflateOutputFull = -10,      // the stream holds more data than the output can take; the
                                  // output is filled with its first bytes
};

// Inflates one zlib stream into out[0, outSize). On every result, *produced tells how many
// bytes were inflated, all of them from the stream's own bits (none from beyond its end), so
// that a caller may keep what came before a fault; a match copy may also have written up to
// 15 bytes after them, never past outSize. The Adler-32 trailer is read when present but
// neither required nor compared.
InflateResult inflateZlib(InflateSource source, uint8_t* out, size_t outSize, size_t* produced);

// A source over one contiguous buffer, for callers that hold the whole stream.
struct InflateBuffer {
    const uint8_t* data;
    size_t size;
    bool given;
};
InflateSource inflateSourceOf(InflateBuffer& buffer);

// The fast loop has a second build for processors with BMI2, chosen at run time; tests turn it
// off to check the plain build as well. Not thread-safe: set it before inflating.
void inflateAllowBmi2(bool allowed);
