// Feeds arbitrary bytes through the picture check and decoder; a success must hold
// exactly the pixels its dimensions promise.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/net/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const rc::ImageLimits limits{.max_width = 256, .max_height = 256, .max_bytes = 1 << 20};
  const rc::ImageHeader header = rc::ReadImageHeader(bytes, limits);
  const rc::DecodedImage image = rc::DecodeImage(bytes, limits);
  if (image.ok()) {
    if (!header.ok() || image.width != header.width || image.height != header.height) {
      __builtin_trap();
    }
    if (image.rgba.size() != std::size_t(image.width) * image.height * 4) __builtin_trap();
  } else if (!image.rgba.empty()) {
    __builtin_trap();
  }
  return 0;
}
