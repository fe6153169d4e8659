#pragma once
// A small PNG reader for the pictures compiled into the program, so that showing one needs no imaging
// library: 8-bit RGB or RGBA, not interlaced, which is what the build's rasteriser writes. Anything
// else is refused, and the caller decodes it another way.

#include <cstddef>
#include <cstdint>

namespace ks::views::win32 {

// Decodes `png` into `pixels`: width x height BGRA pixels (premultiplied by alpha when `premultiply`),
// top-down rows `stride` bytes apart. The PNG must be exactly width x height. False, with `pixels` in
// no defined state, for a PNG that is damaged, of another size or of a form it does not read.
bool DecodePng(const std::uint8_t* png, std::size_t size, int width, int height, bool premultiply,
               std::uint8_t* pixels, std::size_t stride);

}  // namespace ks::views::win32
