// The Windows program's own PNG reader, on small PNGs made here: the row filters, the deflate block
// kinds, premultiplying, and refusing what it cannot read (at every truncation, without reading past
// the data). Every raster the build makes is checked against the system's reader in pictures_test.
#include "views/win32/png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace ks::views::win32 {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Crc32(const Bytes& data, std::size_t from) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = from; i < data.size(); ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

void PutBe32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(Bytes& png, const char* type, const Bytes& data) {
  PutBe32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutBe32(png, Crc32(png, start));
}

std::uint32_t Adler32(const Bytes& data) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : data) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// A zlib stream of stored blocks of at most `block` bytes each.
Bytes Stored(const Bytes& raw, std::size_t block) {
  Bytes out{0x78, 0x01};
  std::size_t at = 0;
  do {
    const std::size_t n = std::min(block, raw.size() - at);
    out.push_back(at + n == raw.size() ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(n));
    out.push_back(static_cast<std::uint8_t>(n >> 8));
    out.push_back(static_cast<std::uint8_t>(~n));
    out.push_back(static_cast<std::uint8_t>(~n >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  PutBe32(out, Adler32(raw));
  return out;
}

// Writes Huffman codes most significant bit first into deflate's least-significant-first stream.
struct BitWriter {
  Bytes out{0x78, 0x01};
  int used = 8;
  void bits(std::uint32_t value, int count) {  // plain fields, least significant bit first
    for (int i = 0; i < count; ++i) one((value >> i) & 1);
  }
  void code(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) one((code >> i) & 1);
  }
  void one(std::uint32_t bit) {
    if (used == 8) {
      out.push_back(0);
      used = 0;
    }
    out.back() = static_cast<std::uint8_t>(out.back() | (bit << used++));
  }
};

// One block of deflate's fixed code: every byte a literal, except that a byte equal to the one
// before it is sent as a copy of length 3 at distance 1 whenever three such follow.
Bytes FixedCode(const Bytes& raw) {
  BitWriter w;
  w.bits(1, 1);  // last block
  w.bits(1, 2);  // fixed code
  for (std::size_t i = 0; i < raw.size();) {
    if (i > 0 && i + 3 <= raw.size() && raw[i] == raw[i - 1] && raw[i + 1] == raw[i - 1] &&
        raw[i + 2] == raw[i - 1]) {
      w.code(1, 7);  // length symbol 257: length 3
      w.code(0, 5);  // distance symbol 0: distance 1
      i += 3;
      continue;
    }
    const std::uint8_t v = raw[i++];
    if (v < 144)
      w.code(0x30u + v, 8);
    else
      w.code(0x190u + (v - 144u), 9);
  }
  w.code(0, 7);  // end of block
  Bytes out = w.out;
  PutBe32(out, Adler32(raw));
  return out;
}

struct Image {
  int width = 0, height = 0, channels = 4;
  Bytes rgba;  // straight, channels per pixel, rows top-down
};

// The scanlines of `image`, row y filtered with type y % 5 (or `only` when given).
Bytes Filtered(const Image& image, int only = -1) {
  const std::size_t bpp = static_cast<std::size_t>(image.channels);
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * bpp;
  Bytes out;
  for (int y = 0; y < image.height; ++y) {
    const int type = only >= 0 ? only : y % 5;
    out.push_back(static_cast<std::uint8_t>(type));
    const std::uint8_t* row = image.rgba.data() + static_cast<std::size_t>(y) * rowBytes;
    const std::uint8_t* up = y > 0 ? row - rowBytes : nullptr;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= bpp ? row[i - bpp] : 0, b = up ? up[i] : 0, c = up && i >= bpp ? up[i - bpp] : 0;
      int predicted = 0;
      if (type == 1) predicted = a;
      if (type == 2) predicted = b;
      if (type == 3) predicted = (a + b) / 2;
      if (type == 4) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out.push_back(static_cast<std::uint8_t>(row[i] - predicted));
    }
  }
  return out;
}

Bytes Header(int width, int height, std::uint8_t colourType, std::uint8_t depth = 8,
             std::uint8_t interlace = 0) {
  Bytes h;
  PutBe32(h, static_cast<std::uint32_t>(width));
  PutBe32(h, static_cast<std::uint32_t>(height));
  for (std::uint8_t v : {depth, colourType, std::uint8_t{0}, std::uint8_t{0}, interlace}) h.push_back(v);
  return h;
}

// A PNG with the given header and zlib stream, split over two IDAT chunks.
Bytes Png(const Bytes& header, const Bytes& zlib, const Bytes& extraChunkType = {}) {
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Chunk(png, "IHDR", header);
  if (!extraChunkType.empty())
    Chunk(png, reinterpret_cast<const char*>(extraChunkType.data()), Bytes{0, 0, 0, 0, 0, 0});
  const std::size_t half = zlib.size() / 2;
  Chunk(png, "IDAT", Bytes(zlib.begin(), zlib.begin() + static_cast<std::ptrdiff_t>(half)));
  Chunk(png, "IDAT", Bytes(zlib.begin() + static_cast<std::ptrdiff_t>(half), zlib.end()));
  Chunk(png, "IEND", {});
  return png;
}

Image Sample(int width, int height, int channels) {
  Image image{width, height, channels, {}};
  std::uint32_t seed = 12345;
  for (int i = 0; i < width * height * channels; ++i) {
    seed = seed * 1103515245 + 12345;
    // Runs of equal bytes among the noise, so that the fixed code's copies are used.
    image.rgba.push_back(i % 7 < 3 ? std::uint8_t{200} : static_cast<std::uint8_t>(seed >> 16));
  }
  return image;
}

// What the reader must give: BGRA, premultiplied with rounding to the nearest when asked.
std::vector<std::uint8_t> Expected(const Image& image, bool premultiply) {
  Bytes out;
  for (std::size_t p = 0; p < image.rgba.size(); p += static_cast<std::size_t>(image.channels)) {
    const unsigned a = image.channels == 4 ? image.rgba[p + 3] : 255;
    for (std::size_t c : {2, 1, 0}) {
      const unsigned v = image.rgba[p + c];
      out.push_back(static_cast<std::uint8_t>(premultiply ? (v * a * 2 + 255) / 510 : v));
    }
    out.push_back(static_cast<std::uint8_t>(a));
  }
  return out;
}

bool Decode(const Bytes& png, int width, int height, bool premultiply, Bytes& pixels) {
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 + 64, 0xEE);
  return DecodePng(png.data(), png.size(), width, height, premultiply, pixels.data(),
                   static_cast<std::size_t>(width) * 4);
}

TEST(PngReader, ReadsEveryFilterAndBlockKindOfRgbAndRgba) {
  const struct {
    int channels;
    std::uint8_t colourType;
  } kinds[] = {{4, 6}, {3, 2}};
  for (const auto& kind : kinds) {
    const Image image = Sample(7, 11, kind.channels);
    const Bytes scanlines = Filtered(image);
    const struct {
      const char* name;
      Bytes zlib;
    } streams[] = {{"one stored block", Stored(scanlines, 65535)},
                   {"stored blocks of 5 bytes", Stored(scanlines, 5)},
                   {"fixed code with copies", FixedCode(scanlines)}};
    for (const auto& stream : streams) {
      for (bool premultiply : {true, false}) {
        SCOPED_TRACE(std::string(stream.name) + ", " + std::to_string(kind.channels) + " channels" +
                     (premultiply ? ", premultiplied" : ", straight"));
        Bytes pixels;
        ASSERT_TRUE(Decode(Png(Header(7, 11, kind.colourType), stream.zlib), 7, 11, premultiply, pixels));
        const Bytes want = Expected(image, premultiply);
        EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(want.size())), want);
        EXPECT_EQ(pixels[want.size()], 0xEE) << "wrote past the last row";
      }
    }
  }
}

TEST(PngReader, PremultipliesRoundingToTheNearest) {
  const struct {
    std::uint8_t colour, alpha, want;
  } cases[] = {{255, 128, 128}, {1, 128, 1}, {1, 127, 0}, {100, 0, 0},
               {200, 255, 200}, {128, 1, 1}, {127, 1, 0}};
  for (const auto& c : cases) {
    const Image image{1, 1, 4, {c.colour, c.colour, c.colour, c.alpha}};
    Bytes pixels;
    ASSERT_TRUE(Decode(Png(Header(1, 1, 6), Stored(Filtered(image), 100)), 1, 1, true, pixels));
    EXPECT_EQ(pixels[0], c.want) << int(c.colour) << " at alpha " << int(c.alpha);
    EXPECT_EQ(pixels[3], c.alpha);
  }
}

TEST(PngReader, RefusesWhatItCannotReadFaithfully) {
  const Image image = Sample(4, 3, 4);
  const Bytes scanlines = Filtered(image);
  const Bytes good = Png(Header(4, 3, 6), Stored(scanlines, 100));
  Bytes badAdler = Stored(scanlines, 100);
  badAdler.back() ^= 1;
  Bytes extraRow = scanlines;
  extraRow.insert(extraRow.end(), scanlines.begin(), scanlines.begin() + 17);
  Bytes badFilter = scanlines;
  badFilter[0] = 5;
  BitWriter early;  // a fixed-code block that starts with a copy of what was never there
  early.bits(1, 1);
  early.bits(1, 2);
  early.code(1, 7);
  early.code(0, 5);
  early.code(0, 7);
  PutBe32(early.out, Adler32(Bytes(3, 0)));
  const struct {
    const char* name;
    Bytes png;
    int width, height;
  } cases[] = {
      {"another width asked", good, 5, 3},
      {"another height asked", good, 4, 2},
      {"16 bits a channel", Png(Header(4, 3, 6, 16), Stored(scanlines, 100)), 4, 3},
      {"a palette", Png(Header(4, 3, 3), Stored(scanlines, 100)), 4, 3},
      {"grey", Png(Header(4, 3, 0), Stored(scanlines, 100)), 4, 3},
      {"interlaced", Png(Header(4, 3, 6, 8, 1), Stored(scanlines, 100)), 4, 3},
      {"a transparent colour", Png(Header(4, 3, 6), Stored(scanlines, 100), Bytes{'t', 'R', 'N', 'S'}), 4, 3},
      {"a gamma", Png(Header(4, 3, 6), Stored(scanlines, 100), Bytes{'g', 'A', 'M', 'A'}), 4, 3},
      {"an unknown critical chunk", Png(Header(4, 3, 6), Stored(scanlines, 100), Bytes{'Q', 'u', 'U', 'x'}),
       4, 3},
      {"a damaged checksum", Png(Header(4, 3, 6), badAdler), 4, 3},
      {"a row too many", Png(Header(4, 3, 6), Stored(extraRow, 100)), 4, 3},
      {"a row too few", Png(Header(4, 3, 6), Stored(Bytes(scanlines.begin(), scanlines.end() - 17), 100)), 4,
       3},
      {"an unknown filter", Png(Header(4, 3, 6), Stored(badFilter, 100)), 4, 3},
      {"a copy from before the start", Png(Header(1, 1, 2), early.out), 1, 1},
  };
  Bytes pixels;
  ASSERT_TRUE(Decode(good, 4, 3, true, pixels));
  for (const auto& c : cases) EXPECT_FALSE(Decode(c.png, c.width, c.height, true, pixels)) << c.name;
  // Every cut of a good file, and of one in the fixed code, is refused without reading past its end.
  for (const Bytes& whole : {good, Png(Header(4, 3, 6), FixedCode(scanlines))}) {
    for (std::size_t n = 0; n < whole.size(); ++n) {
      const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
      EXPECT_FALSE(Decode(cut, 4, 3, true, pixels)) << "cut at " << n;
    }
  }
}

}  // namespace
}  // namespace ks::views::win32
