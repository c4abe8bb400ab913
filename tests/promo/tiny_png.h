#pragma once
// PNG files made byte by byte for tests: RGBA8 pixels in uncompressed
// ("stored") deflate blocks, with correct CRCs and checksum. The header may
// claim any size, so a picture that says it is huge costs a few bytes.

#include <cstdint>
#include <string>

namespace roadcrew::test {

inline std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

inline std::string Chunk(const std::string& type, const std::string& data) {
  std::string out;
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  out += type + data;
  PutBigEndian(out, Crc32(type + data));
  return out;
}

/// A `width` x `height` picture of one colour; the header may claim
/// `claimedWidth` x `claimedHeight` instead (the pixels stay width x height).
inline std::string TinyPng(int width, int height, std::uint32_t rgba = 0x3366CCFF,
                           int claimedWidth = 0, int claimedHeight = 0) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) PutBigEndian(raw, rgba);
  }
  std::string zlib = "\x78\x01";
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    zlib.push_back(last ? 1 : 0);
    zlib.push_back(static_cast<char>(n & 0xFF));
    zlib.push_back(static_cast<char>(n >> 8));
    zlib.push_back(static_cast<char>(~n & 0xFF));
    zlib.push_back(static_cast<char>((~n >> 8) & 0xFF));
    zlib += raw.substr(at, n);
    if (last) break;
  }
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(zlib, (b << 16) | a);
  std::string ihdr;
  PutBigEndian(ihdr, static_cast<std::uint32_t>(claimedWidth ? claimedWidth : width));
  PutBigEndian(ihdr, static_cast<std::uint32_t>(claimedHeight ? claimedHeight : height));
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", zlib) +
         Chunk("IEND", "");
}

}  // namespace roadcrew::test
