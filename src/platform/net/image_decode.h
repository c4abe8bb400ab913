// PNG and JPEG pictures from untrusted bytes, decoded to RGBA8.
//
// The format comes from the magic bytes alone (never from a header or a file name), and
// the dimensions from the file's own header (PNG IHDR, JPEG SOF marker) are checked
// against the limits before any decoder runs, so a picture that claims to be huge costs
// nothing. Decoding uses libpng and libjpeg-turbo with error handlers that return cleanly
// on corrupt or truncated data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rc {

enum class ImageFormat { kUnknown, kPng, kJpeg };

struct ImageLimits {
  int max_width = 1024;   // pixels
  int max_height = 1024;  // pixels
  std::size_t max_bytes = 4 << 20;
};

/// The format by magic bytes.
ImageFormat SniffImageFormat(std::span<const std::uint8_t> bytes);

struct ImageHeader {
  ImageFormat format = ImageFormat::kUnknown;
  int width = 0;      // pixels
  int height = 0;     // pixels
  std::string error;  // empty when the header was read and is within the limits
  bool ok() const { return error.empty(); }
};

/// Reads the format and dimensions and checks them and the byte count against `limits`.
ImageHeader ReadImageHeader(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});

struct DecodedImage {
  int width = 0;                   // pixels
  int height = 0;                  // pixels
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
  std::string error;               // empty on success
  bool ok() const { return error.empty(); }
};

/// Checks the header, then decodes; any fault gives an error and no pixels.
DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});

}  // namespace rc
