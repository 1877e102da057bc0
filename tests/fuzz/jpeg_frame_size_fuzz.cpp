// Fuzzes the JPEG frame header reader with arbitrary files: it reads nothing past the end (the
// data is copied into a buffer of its exact size for AddressSanitizer), and a size it gives is
// one a 16-bit frame header can hold, never half of one.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/media/jpeg_frame_size.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(copy.get(), data, size);
    PictureSize found = jpegFrameSize(copy.get(), size);
    bool none = found.width == 0 && found.height == 0;
    bool valid = found.width >= 1 && found.width <= 65535 && found.height >= 1 && found.height <= 65535;
    if (!none && !valid) std::abort();
    return 0;
}
