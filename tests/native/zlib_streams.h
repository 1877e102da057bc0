#pragma once
// zlib streams made by zlib itself, for the inflater's and the PNG decoder's tests.
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace zlibtest {

// `data` deflated in one call: `flush` Z_FINISH gives a whole stream, Z_SYNC_FLUSH every byte
// of the data but no final block and no trailer.
inline std::vector<uint8_t> deflated(const std::vector<uint8_t>& data, int level, int strategy, int flush) {
    z_stream stream = {};
    deflateInit2(&stream, level, Z_DEFLATED, 15, 9, strategy);
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())) + 64);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, flush);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace zlibtest
