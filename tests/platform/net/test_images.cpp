/*
 * Encodes small PNG and JPEG pictures in memory from computed pixels, so a test knows what a
 * decoder should give back. MakePng fills a pixel buffer by kind and has libpng write it through
 * Append into the returned vector; its RGB and RGBA kinds take their colours from PixelAt, which
 * tests can call for the expected value. MakeJpeg shares none of this and compresses one flat
 * colour row by row.
 */
#include "test_images.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <cstdlib>

namespace rc::test {

// Packs red into the top byte and an opaque alpha into the lowest. (3, 2) gives r = 120, g = 120,
// b = 200, so 0x7878C8FF; red wraps from x = 7 on, where 280 becomes 24.
std::uint32_t PixelAt(int x, int y) {
  const auto r = static_cast<std::uint32_t>(x * 40 % 256);
  const auto g = static_cast<std::uint32_t>(y * 60 % 256);
  const std::uint32_t b = 200;
  return (r << 24) | (g << 16) | (b << 8) | 0xff;
}

namespace {

// libpng calls this many times with successive pieces of the file, so each piece goes at the end.
// The io pointer is the vector given to png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

}  // namespace

std::vector<std::uint8_t> MakePng(int width, int height, PngKind kind) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so a failed encode ends the process instead of
  // returning half a file.
  if (setjmp(png_jmpbuf(png))) std::abort();
  png_set_write_fn(png, &out, &Append, nullptr);
  int channels = 3;
  int color = PNG_COLOR_TYPE_RGB;
  if (kind == PngKind::kRgba) {
    channels = 4;
    color = PNG_COLOR_TYPE_RGBA;
  } else if (kind == PngKind::kGray) {
    channels = 1;
    color = PNG_COLOR_TYPE_GRAY;
  } else if (kind == PngKind::kPalette) {
    channels = 1;
    color = PNG_COLOR_TYPE_PALETTE;
  }
  // Interlacing changes only the order in which pixels are stored; this kind keeps the three RGB
  // channels set above.
  const int interlace = kind == PngKind::kInterlacedRgb ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE;
  png_set_IHDR(png, info, width, height, 8, color, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[2] = {{255, 0, 0}, {0, 0, 255}};
  if (kind == PngKind::kPalette) png_set_PLTE(png, info, palette, 2);
  std::vector<std::uint8_t> pixels(std::size_t(width) * height * channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = PixelAt(x, y);
      std::uint8_t* px = &pixels[(std::size_t(y) * width + x) * channels];
      if (kind == PngKind::kGray) {
        // The narrowing cast wraps: x = 9 gives 270, stored as 14. The alpha below wraps the same
        // way from x = 6 on.
        px[0] = static_cast<std::uint8_t>(x * 30);
      } else if (kind == PngKind::kPalette) {
        // Indexes into the two-entry palette, giving a red and blue checkerboard with red at (0,
        // 0).
        px[0] = static_cast<std::uint8_t>((x + y) % 2);
      } else {
        px[0] = static_cast<std::uint8_t>(p >> 24);
        px[1] = static_cast<std::uint8_t>(p >> 16);
        px[2] = static_cast<std::uint8_t>(p >> 8);
        if (channels == 4) px[3] = static_cast<std::uint8_t>(x * 50);
      }
    }
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) rows[y] = &pixels[std::size_t(y) * width * channels];
  // libpng keeps these row pointers rather than copying the pixels, so `rows` and `pixels` must
  // stay alive and unresized until png_write_png returns.
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint8_t> MakeJpeg(int width, int height, bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  // The error manager has to be in place before jpeg_create_compress, which may already report
  // through it.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output and replaces the buffer as it grows; pointer and size are final
  // only after jpeg_finish_compress, and the caller frees the memory.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space set above and would overwrite the quality and
  // progression chosen below.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(std::size_t(width) * 3);
  // jpeg_write_scanlines advances next_scanline itself, so the loop needs no counter.
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < width; ++x) {
      row[std::size_t(x) * 3] = 200;
      row[std::size_t(x) * 3 + 1] = 100;
      row[std::size_t(x) * 3 + 2] = 50;
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

}  // namespace rc::test
