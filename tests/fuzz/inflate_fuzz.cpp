// Fuzzes the inflater against zlib: whatever zlib inflates completely, ours must inflate to
// the same bytes, also when the stream comes in pieces; from a cut stream, never more bytes. The first input byte sets the piece
// size and the output room.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/media/inflate.h"

namespace {

struct Pieces {
    const uint8_t* data;
    size_t size;
    size_t pieceSize;
    size_t position;

    static bool next(void* context, const uint8_t** data, size_t* size) {
        Pieces& p = *static_cast<Pieces*>(context);
        if (p.position >= p.size) return false;
        *data = p.data + p.position;
        *size = p.size - p.position < p.pieceSize ? p.size - p.position : p.pieceSize;
        p.position += *size;
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t pieceSize = 1 + data[0] % 16 * 37;
    ++data, --size;
    const size_t room = 1 << 18;

    std::vector<uint8_t> ours(room);
    Pieces pieces{data, size, pieceSize, 0};
    size_t produced = 0;
    const InflateResult result = inflateZlib(InflateSource{Pieces::next, &pieces}, ours.data(), room, &produced);
    if (produced > room) abort();

    if (result == inflateOutputFull && produced != room) abort();

    std::vector<uint8_t> theirs(room);
    uLongf theirSize = room;
    if (uncompress(theirs.data(), &theirSize, data, static_cast<uLong>(size)) == Z_OK) {
        if (result != inflateDone || produced != theirSize) abort();
        if (std::memcmp(ours.data(), theirs.data(), produced) != 0) abort();
        return 0;
    }
    // Where zlib found no fault in the whole input, ours gives only bytes that zlib gives too
    // (none made up from beyond the end of a cut stream).
    z_stream z = {};
    if (inflateInit(&z) != Z_OK) return 0;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = theirs.data();
    z.avail_out = static_cast<uInt>(room);
    const int status = inflate(&z, Z_SYNC_FLUSH);
    const size_t given = z.total_out;
    inflateEnd(&z);
    if ((status == Z_OK || status == Z_BUF_ERROR) && z.avail_in == 0) {
        if (produced > given || std::memcmp(ours.data(), theirs.data(), produced) != 0) abort();
    }
    return 0;
}
