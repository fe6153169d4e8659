/*
 * Decodes a PNG of 8-bit RGB or RGBA, without interlacing, into a caller's 32-bit BGRA buffer,
 * optionally premultiplied. DecodePng walks the chunks, checks that the header matches the
 * expected size, and joins every IDAT chunk into one buffer. Inflater then decompresses that
 * buffer and feeds each byte to Rows, which undoes the row filters and writes finished rows out.
 * Build and decode give Inflater its canonical Huffman codes. Any input it does not handle returns
 * false, possibly after some rows have been written.
 */
#include "views/win32/png.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace ks::views::win32 {
namespace {

std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Takes the inflated scanlines one byte at a time, undoes each row's filter and writes the row out as
// BGRA: only two rows are ever held, not the whole filtered image.
class Rows {
 public:
  // Each row is one filter-type byte followed by width × channels sample bytes; previous_ starts
  // as zeros because the first row's "up" neighbour is defined as zero.
  Rows(int width, int height, int channels, bool premultiply, std::uint8_t* pixels, std::size_t stride)
      : width_(width),
        height_(height),
        channels_(channels),
        premultiply_(premultiply),
        pixels_(pixels),
        stride_(stride),
        rowLength_(1 + static_cast<std::size_t>(width) * static_cast<std::size_t>(channels)),
        current_(rowLength_),
        previous_(rowLength_, 0) {}

  // Returns false when the image is already full or a row has an unknown filter, so the inflater
  // stops at the first excess byte.
  bool take(std::uint8_t byte) {
    if (row_ == height_) return false;  // more data than the image holds
    current_[at_++] = byte;
    return at_ < rowLength_ || finishRow();
  }
  bool complete() const { return row_ == height_ && at_ == 0; }

 private:
  // Picks whichever of left, up and up-left is closest to left + up - up-left, preferring left,
  // then up, on ties. For example, a=10, b=20, c=15 gives p=15 and distances 5, 5 and 0, so it
  // returns c=15.
  static std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
  }

  bool finishRow() {
    const std::size_t bpp = static_cast<std::size_t>(channels_);
    std::uint8_t* cur = current_.data() + 1;
    const std::uint8_t* up = previous_.data() + 1;
    const std::size_t n = rowLength_ - 1;
    switch (current_[0]) {
      case 0: break;
      case 1:
        // The first pixel has no left neighbour, so its bytes are already final and the loop
        // starts one pixel in.
        for (std::size_t i = bpp; i < n; ++i) cur[i] = static_cast<std::uint8_t>(cur[i] + cur[i - bpp]);
        break;
      case 2:
        for (std::size_t i = 0; i < n; ++i) cur[i] = static_cast<std::uint8_t>(cur[i] + up[i]);
        break;
      case 3:
        for (std::size_t i = 0; i < n; ++i) {
          const int left = i >= bpp ? cur[i - bpp] : 0;
          cur[i] = static_cast<std::uint8_t>(cur[i] + ((left + up[i]) >> 1));
        }
        break;
      case 4:
        for (std::size_t i = 0; i < n; ++i) {
          const int left = i >= bpp ? cur[i - bpp] : 0, upLeft = i >= bpp ? up[i - bpp] : 0;
          cur[i] = static_cast<std::uint8_t>(cur[i] + paeth(left, up[i], upLeft));
        }
        break;
      default: return false;
    }
    std::uint8_t* out = pixels_ + static_cast<std::size_t>(row_) * stride_;
    for (int x = 0; x < width_; ++x, cur += bpp, out += 4) {
      // With premultiply, for example, c=200 and a=128 gives (25600+127)/255 = 100.
      const unsigned r = cur[0], g = cur[1], b = cur[2], a = channels_ == 4 ? cur[3] : 255u;
      // Rounded to the nearest, as the system's imaging component does.
      auto scale = [&](unsigned c) { return premultiply_ && a != 255 ? (c * a + 127) / 255 : c; };
      out[0] = static_cast<std::uint8_t>(scale(b));
      out[1] = static_cast<std::uint8_t>(scale(g));
      out[2] = static_cast<std::uint8_t>(scale(r));
      out[3] = static_cast<std::uint8_t>(a);
    }
    // The finished row becomes the "up" row for the next one; current_ is then overwritten byte by
    // byte.
    std::swap(current_, previous_);
    at_ = 0;
    ++row_;
    return true;
  }

  int width_, height_, channels_;
  bool premultiply_;
  std::uint8_t* pixels_;
  std::size_t stride_, rowLength_;
  std::vector<std::uint8_t> current_, previous_;
  std::size_t at_ = 0;
  int row_ = 0;
};

// A canonical Huffman code: how many codes have each length, and the symbols in code order.
struct Huffman {
  std::array<short, 16> count{};
  std::array<short, 288> symbol{};
};

// Builds the code from each symbol's length. Negative: more codes than lengths allow; positive: an
// incomplete code, which only a code of one symbol may be.
int Build(Huffman& h, const short* lengths, int n) {
  // Lengths must lie in 0..15, since they index count directly.
  h.count.fill(0);
  for (int s = 0; s < n; ++s) ++h.count[static_cast<std::size_t>(lengths[s])];
  // An all-zero code counts as complete and valid; decode then fails on it if it is ever used.
  if (h.count[0] == n) return 0;
  // left tracks the unused codes at each length. Over-subscription makes it negative at once;
  // whatever remains after length 15 is the incompleteness returned at the end.
  int left = 1;
  for (std::size_t len = 1; len < 16; ++len) {
    left <<= 1;
    left -= h.count[len];
    if (left < 0) return left;
  }
  std::array<short, 16> offsets{};
  for (std::size_t len = 1; len < 15; ++len)
    offsets[len + 1] = static_cast<short>(offsets[len] + h.count[len]);
  // Symbols are ordered first by code length and then by symbol value. For example, lengths
  // {2,1,3,3} give symbol = {1,0,2,3}.
  for (int s = 0; s < n; ++s) {
    if (lengths[s] != 0)
      h.symbol[static_cast<std::size_t>(offsets[static_cast<std::size_t>(lengths[s])]++)] =
          static_cast<short>(s);
  }
  return left;
}

// Inflates a zlib stream (RFC 1950/1951) into `rows`, keeping the last 32 KiB for back-references.
class Inflater {
 public:
  Inflater(const std::vector<std::uint8_t>& in, Rows& rows) : in_(in), rows_(rows), window_(KWindow) {}

  bool run() {
    // Accepts only deflate (method 8) with a window of at most 32 KiB and a valid header check
    // value. It rejects a preset dictionary (bit 0x20), which it has no way of supplying.
    if (in_.size() < 2 || (in_[0] & 0x0F) != 8 || (in_[0] >> 4) > 7 || (in_[0] * 256 + in_[1]) % 31 != 0 ||
        (in_[1] & 0x20) != 0) {
      return false;
    }
    at_ = 2;
    bool last = false;
    do {
      last = bits(1) != 0;
      const int type = bits(2);
      bool ok = false;
      if (type == 0)
        ok = stored();
      else if (type == 1)
        ok = fixed();
      else if (type == 2)
        ok = dynamic();
      // Block type 3 leaves ok false, so it fails here.
      if (!ok || failed_) return false;
    } while (!last);
    // The stream's own checksum, after the data, byte-aligned.
    buffer_ = 0;
    count_ = 0;
    if (in_.size() - at_ < 4) return false;
    return Be32(in_.data() + at_) == ((sumB_ << 16) | sumA_);
  }

 private:
  static constexpr std::size_t KWindow = 1u << 15;

  // Deflate packs bits starting with the least significant bit. When the input runs out, this sets
  // failed_ and returns 0, and every caller checks failed_ after using the value.
  int bits(int need) {
    std::uint32_t value = buffer_;
    while (count_ < need) {
      if (at_ == in_.size()) {
        failed_ = true;
        return 0;
      }
      value |= std::uint32_t{in_[at_++]} << count_;
      count_ += 8;
    }
    buffer_ = value >> need;
    count_ -= need;
    return static_cast<int>(value & ((1u << need) - 1));
  }

  // Keeps a 32 KiB ring of output for back-references and updates the Adler-32 sums that run
  // compares at the end.
  bool put(std::uint8_t byte) {
    window_[produced_ % KWindow] = byte;
    ++produced_;
    sumA_ = (sumA_ + byte) % 65521;
    sumB_ = (sumB_ + sumA_) % 65521;
    return rows_.take(byte);
  }

  // Huffman codes arrive most significant bit first, one bit at a time. At each length, the codes
  // of that length are first..first+count-1, and index points to their first symbol in h.symbol.
  int decode(const Huffman& h) {
    int code = 0, first = 0, index = 0;
    for (std::size_t len = 1; len < 16; ++len) {
      code |= bits(1);
      const int count = h.count[len];
      if (code - count < first) return h.symbol[static_cast<std::size_t>(index + (code - first))];
      index += count;
      first += count;
      first <<= 1;
      code <<= 1;
      if (failed_) return -1;
    }
    return -1;
  }

  bool stored() {
    buffer_ = 0;
    count_ = 0;
    if (in_.size() - at_ < 4) return false;
    // LEN and its ones' complement NLEN are little-endian, which is unlike the big-endian values
    // elsewhere in the file.
    const std::size_t length = in_[at_] | (std::size_t{in_[at_ + 1]} << 8);
    const std::size_t check = in_[at_ + 2] | (std::size_t{in_[at_ + 3]} << 8);
    at_ += 4;
    if (length != (~check & 0xFFFF) || in_.size() - at_ < length) return false;
    for (std::size_t i = 0; i < length; ++i) {
      if (!put(in_[at_++])) return false;
    }
    return true;
  }

  bool codes(const Huffman& lengths, const Huffman& distances) {
    static constexpr short KLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr short KLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr short KDistanceBase[30] = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr short KDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
      int symbol = decode(lengths);
      if (symbol < 0 || failed_) return false;
      if (symbol == 256) return true;
      if (symbol < 256) {
        if (!put(static_cast<std::uint8_t>(symbol))) return false;
        continue;
      }
      // Length symbols run from 257 to 285. For example, 265 becomes index 8, which is base 11
      // with one extra bit, so a length of 11 or 12.
      symbol -= 257;
      if (symbol >= 29) return false;
      const int length = KLengthBase[symbol] + bits(KLengthExtra[symbol]);
      symbol = decode(distances);
      if (symbol < 0 || symbol >= 30) return false;
      const std::size_t distance =
          static_cast<std::size_t>(KDistanceBase[symbol] + bits(KDistanceExtra[symbol]));
      // A distance may not reach back before the start of the output or beyond the window.
      if (failed_ || distance > produced_ || distance > KWindow) return false;
      // Copying one byte at a time lets a copy overlap its own output. For example, distance 1
      // with length 5 repeats the last byte five times.
      for (int i = 0; i < length; ++i) {
        if (!put(window_[(produced_ - distance) % KWindow])) return false;
      }
    }
  }

  bool fixed() {
    // These are the fixed tables from RFC 1951. They are built once for each Inflater.
    if (!fixedBuilt_) {
      short lengths[288 + 30];
      for (int s = 0; s < 144; ++s) lengths[s] = 8;
      for (int s = 144; s < 256; ++s) lengths[s] = 9;
      for (int s = 256; s < 280; ++s) lengths[s] = 7;
      for (int s = 280; s < 288; ++s) lengths[s] = 8;
      for (int s = 288; s < 318; ++s) lengths[s] = 5;
      Build(fixedLengths_, lengths, 288);
      Build(fixedDistances_, lengths + 288, 30);
      fixedBuilt_ = true;
    }
    return codes(fixedLengths_, fixedDistances_);
  }

  bool dynamic() {
    static constexpr std::size_t KOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                               11, 4,  12, 3, 13, 2, 14, 1, 15};
    // The counts come from HLIT, HDIST and HCLEN. The code-length code's lengths then arrive in
    // KOrder's order, and any lengths not sent stay zero.
    const int nlen = bits(5) + 257, ndist = bits(5) + 1, ncode = bits(4) + 4;
    if (nlen > 286 || ndist > 30 || failed_) return false;
    short lengths[286 + 30] = {};
    for (int i = 0; i < ncode; ++i) lengths[KOrder[i]] = static_cast<short>(bits(3));
    Huffman lengthCode;
    // The code-length code must be exactly complete; a zero return from an all-zero set then fails
    // in decode.
    if (Build(lengthCode, lengths, 19) != 0) return false;
    int index = 0;
    while (index < nlen + ndist) {
      int symbol = decode(lengthCode);
      if (symbol < 0 || failed_) return false;
      if (symbol < 16) {
        lengths[index++] = static_cast<short>(symbol);
        continue;
      }
      short repeated = 0;
      int times = 0;
      // Symbol 16 repeats the previous length 3 to 6 times. Symbol 17 writes 3 to 10 zeros, and 18
      // writes 11 to 138 zeros. A run may carry on from the literal lengths into the distance
      // lengths, because both share one array.
      if (symbol == 16) {
        if (index == 0) return false;
        repeated = lengths[index - 1];
        times = 3 + bits(2);
      } else if (symbol == 17) {
        times = 3 + bits(3);
      } else {
        times = 11 + bits(7);
      }
      if (index + times > nlen + ndist) return false;
      while (times-- > 0) lengths[index++] = repeated;
    }
    // Without a code for symbol 256, a block could never end.
    if (lengths[256] == 0) return false;
    Huffman literals, distances;
    int left = Build(literals, lengths, nlen);
    // An incomplete code is accepted only when exactly one symbol has a nonzero length. An
    // all-zero distance code gives 0 and is accepted, which suits a block that holds only
    // literals.
    if (left < 0 || (left > 0 && nlen - literals.count[0] != 1)) return false;
    left = Build(distances, lengths + nlen, ndist);
    if (left < 0 || (left > 0 && ndist - distances.count[0] != 1)) return false;
    return codes(literals, distances);
  }

  const std::vector<std::uint8_t>& in_;
  Rows& rows_;
  std::vector<std::uint8_t> window_;
  std::size_t at_ = 0, produced_ = 0;
  std::uint32_t buffer_ = 0;
  int count_ = 0;
  std::uint32_t sumA_ = 1, sumB_ = 0;  // Adler-32 of what was inflated
  bool failed_ = false;
  bool fixedBuilt_ = false;
  Huffman fixedLengths_, fixedDistances_;
};

}  // namespace

bool DecodePng(const std::uint8_t* png, std::size_t size, int width, int height, bool premultiply,
               std::uint8_t* pixels, std::size_t stride) {
  static constexpr std::uint8_t KSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // stride may exceed width × 4, and any padding bytes are left untouched.
  if (!png || !pixels || width <= 0 || height <= 0 || stride < static_cast<std::size_t>(width) * 4 ||
      size < sizeof KSignature || std::memcmp(png, KSignature, sizeof KSignature) != 0) {
    return false;
  }
  int channels = 0;
  std::vector<std::uint8_t> compressed;
  bool ended = false;
  for (std::size_t at = sizeof KSignature; !ended;) {
    // Each chunk needs 12 bytes besides its data: the length, the type and a trailing CRC, which
    // is stepped over.
    if (size - at < 12) return false;
    const std::uint32_t length = Be32(png + at);
    const std::uint8_t* type = png + at + 4;
    const std::uint8_t* data = png + at + 8;
    // Written as a subtraction so that a huge length cannot overflow the sum.
    if (length > size - at - 12) return false;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      // A second header, a size other than the caller's, a bit depth other than 8, or interlacing
      // is rejected.
      if (channels != 0 || length != 13 || Be32(data) != static_cast<std::uint32_t>(width) ||
          Be32(data + 4) != static_cast<std::uint32_t>(height) || data[8] != 8 || data[10] != 0 ||
          data[11] != 0 || data[12] != 0) {
        return false;
      }
      if (data[9] == 2)
        channels = 3;
      else if (data[9] == 6)
        channels = 4;
      else
        return false;
    } else if (channels == 0) {
      return false;  // the header comes first
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      compressed.insert(compressed.end(), data, data + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    } else if ((type[0] & 0x20) == 0 && std::memcmp(type, "PLTE", 4) != 0) {
      return false;  // a chunk that changes the picture and that this reader does not know
    } else if (std::memcmp(type, "tRNS", 4) == 0 || std::memcmp(type, "gAMA", 4) == 0 ||
               std::memcmp(type, "iCCP", 4) == 0 || std::memcmp(type, "cHRM", 4) == 0) {
      return false;  // transparency or colour handling it does not do: left to the imaging component
    }
    at += 12 + length;
  }
  Rows rows(width, height, channels, premultiply, pixels, stride);
  Inflater inflater(compressed, rows);
  // Both checks are needed: the stream must pass its checksum, and it must also have filled every
  // row exactly.
  return inflater.run() && rows.complete();
}

}  // namespace ks::views::win32
