#pragma once
// A PNG picture as RGBA pixels for a canvas, decoded by the player's own PNG decoder into the
// same bitmap layouts the player hands to Windows, then spread into four bytes per pixel.
#include <cstdint>
#include <vector>

// Fills rgba (width x height x 4, rows top-down) and gives true, or false for a file the
// decoder refuses.
bool decodePngToRgba(const uint8_t* data, uint32_t size, std::vector<uint8_t>& rgba, uint32_t& width,
                     uint32_t& height);
