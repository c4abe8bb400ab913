/*
 * Decodes PNG and JPEG bytes into RGBA pixels of 8 bits per channel, reading the dimensions by
 * hand before a library is started or a pixel buffer allocated. DecodeImage calls ReadImageHeader,
 * sizes the buffer from the dimensions it accepted and lets DecodePng or DecodeJpeg fill it.
 * RunPng and RunJpeg then compare the library's own dimensions with the accepted ones, because a
 * larger picture would be written past the buffer. Library errors leave through longjmp, so
 * whatever needs a destructor or clean-up is kept by the callers of these two functions.
 */
#include "platform/net/image_decode.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on
#include <fmt/format.h>
#include <png.h>

#include <csetjmp>
#include <cstring>

namespace rc {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kMessageSize = 200;
// Progressive JPEGs may carry any number of scans, each a full pass over the picture; a
// real icon has about ten.
constexpr int kMaxJpegScans = 100;
// Handed to libjpeg's memory manager; progressive pictures need coefficient buffers for the whole
// picture, not just a few rows.
constexpr long kMaxDecoderMemory = 64L << 20;  // bytes

// The caller must have checked that four bytes exist. They are widened before shifting, since a
// byte of 0x80 or more shifted by 24 would not fit a signed int. 00 00 01 00 gives 256.
std::uint32_t Big32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}
int Big16(const std::uint8_t* p) {
  return (p[0] << 8) | p[1];
}

// Expects the signature to have been matched by SniffImageFormat already.
ImageHeader PngHeader(std::span<const std::uint8_t> bytes) {
  ImageHeader header{.format = ImageFormat::kPng};
  // Signature, then the IHDR chunk: length 13, "IHDR", width, height.
  if (bytes.size() < 24 || Big32(&bytes[8]) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0) {
    header.error = "PNG without a complete IHDR header";
    return header;
  }
  // The signature fills bytes 0 to 7, the chunk length 8 to 11, the type 12 to 15, the width 16 to
  // 19 and the height 20 to 23, so 24 bytes are enough.
  const std::uint32_t width = Big32(&bytes[16]);
  const std::uint32_t height = Big32(&bytes[20]);
  // The upper bound is the largest value PNG allows and also keeps the conversion to int below in
  // range.
  if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) {
    header.error = fmt::format("PNG with invalid dimensions {}x{}", width, height);
    return header;
  }
  header.width = static_cast<int>(width);
  header.height = static_cast<int>(height);
  return header;
}

// Start-of-frame markers: C0-CF except DHT (C4), JPG (C8) and DAC (CC).
bool IsStartOfFrame(int marker) {
  return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// These markers have no length field; reading one after them would send the walk to a wrong
// position.
bool IsStandalone(int marker) {
  return marker == 0x01 || marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7);
}

ImageHeader JpegHeader(std::span<const std::uint8_t> bytes) {
  ImageHeader header{.format = ImageFormat::kJpeg};
  // Starts behind the two-byte start marker that SniffImageFormat matched.
  std::size_t pos = 2;
  while (pos < bytes.size()) {
    if (bytes[pos] != 0xff) break;
    while (pos < bytes.size() && bytes[pos] == 0xff) ++pos;  // fill bytes
    if (pos >= bytes.size()) break;
    const int marker = bytes[pos++];
    if (IsStandalone(marker)) continue;
    // Reaching the end of the picture or the start of scan data means no frame header came first.
    // The last test makes sure that the length field can be read.
    if (marker == 0xd9 || marker == 0xda || pos + 2 > bytes.size()) break;
    const int length = Big16(&bytes[pos]);
    // The length counts its own two bytes, so a smaller value is malformed.
    if (length < 2) break;
    if (IsStartOfFrame(marker)) {
      // Length, precision, height, width, components.
      if (length < 8 || pos + 7 > bytes.size()) break;
      // Height is stored before width. The last byte read is at pos + 6, which is why the check
      // above asks for pos + 7 bytes.
      header.height = Big16(&bytes[pos + 3]);
      header.width = Big16(&bytes[pos + 5]);
      // JPEG lets a height of 0 stand for a line count given later. That is refused, as the buffer
      // has to be sized from this header.
      if (header.width == 0 || header.height == 0) {
        header.error =
            fmt::format("JPEG with invalid dimensions {}x{}", header.width, header.height);
      }
      return header;
    }
    // With FF E0 00 10 at offset 2, pos is 4 at the length field, the length is 16, and the next
    // marker is expected at 20. A length past the end simply ends the loop and gives the error
    // below.
    pos += static_cast<std::size_t>(length);
  }
  header.error = "JPEG without a readable frame header";
  return header;
}

// libpng: reads come from memory, errors jump back to RunPng with the message kept.
struct PngState {
  // The bytes are borrowed from the caller, and offset never exceeds size.
  const std::uint8_t* data;
  std::size_t size;
  std::size_t offset;
  char message[kMessageSize];
};

void PngRead(png_structp png, png_bytep out, png_size_t count) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  // Written as a subtraction so that a huge count cannot overflow a sum. png_error does not
  // return, so the copy runs only when enough bytes remain.
  if (count > state->size - state->offset) png_error(png, "truncated PNG data");
  std::memcpy(out, state->data + state->offset, count);
  state->offset += count;
}

void PngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngState*>(png_get_error_ptr(png));
  // Copied because the text may live in a stack frame that the jump discards.
  std::snprintf(state->message, sizeof(state->message), "%s", message);
  png_longjmp(png, 1);
}

// Keeps warnings off stderr; unlike JPEG warnings, they do not make the picture fail.
void PngWarning(png_structp, png_const_charp) {}

// Only trivially destructible objects live in this frame, so the jump back is sound.
bool RunPng(png_structp png, png_infop info, PngState* state, png_bytep* rows, int width,
            int height) {
  // A later png_error makes setjmp return a second time, now with a nonzero value. DecodePng then
  // frees the libpng structures.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, state, &PngRead);
  png_set_user_limits(png, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height));
  // Caps the memory that a single chunk may claim at 1 MiB.
  png_set_chunk_malloc_max(png, 1 << 20);
  png_read_info(png, info);
  if (png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
      png_get_image_height(png, info) != static_cast<png_uint_32>(height)) {
    png_error(png, "PNG dimensions changed while decoding");
  }
  const int color = png_get_color_type(png, info);
  // These steps bring every color type to four channels: palettes and low bit depths expand to 8
  // bits, transparency entries become alpha, 16-bit samples shrink and gray is tripled. A 1-bit
  // gray picture without transparency thus goes to gray, RGB and finally RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Only a picture with no alpha of its own gets the opaque filler; adding it to others would make
  // a fifth channel.
  if (!(color & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row pointers are exactly width * 4 bytes apart, so a longer row would run into the next
  // one or past the buffer.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
    png_error(png, "PNG rows do not convert to RGBA8");
  }
  png_read_image(png, rows);
  // Reads on to the end chunk, so a file cut off after its pixels still counts as corrupt.
  png_read_end(png, nullptr);
  return true;
}

std::string DecodePng(std::span<const std::uint8_t> bytes, DecodedImage& image) {
  // Kept outside RunPng because a jump out of that frame would skip the vector's destructor.
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // For a width of 10, row 3 starts at byte 120.
    rows[static_cast<std::size_t>(y)] = image.rgba.data() + std::size_t(y) * image.width * 4;
  }
  PngState state{bytes.data(), bytes.size(), 0, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, &PngError, &PngWarning);
  if (!png) return "cannot start the PNG decoder";
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return "cannot start the PNG decoder";
  }
  const bool ok = RunPng(png, info, &state, rows.data(), image.width, image.height);
  png_destroy_read_struct(&png, &info, nullptr);
  return ok ? std::string() : fmt::format("corrupt PNG: {}", state.message);
}

// libjpeg: errors jump back to RunJpeg; warnings (such as a premature end of data) are
// counted and make the picture count as corrupt.
struct JpegError {
  // Must stay the first member: JpegFail casts libjpeg's pointer to the manager back to the whole
  // JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr info, const char* message) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  std::snprintf(error->message, sizeof(error->message), "%s", message);
  std::longjmp(error->jump, 1);
}

// Replaces libjpeg's default handler, which would end the process. libjpeg does not expect this
// function to return.
void JpegErrorExit(j_common_ptr info) {
  char message[JMSG_LENGTH_MAX];
  info->err->format_message(info, message);
  JpegFail(info, message);
}

// Silences the text only; libjpeg still counts warnings in num_warnings.
void JpegOutputMessage(j_common_ptr) {}

void JpegProgress(j_common_ptr info) {
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  // libjpeg calls this while it works, so scan 101 stops the decoding midway instead of after all
  // the passes.
  if (decompress->input_scan_number > kMaxJpegScans) JpegFail(info, "too many scans");
}

// Only trivially destructible objects live in this frame, so the jump back is sound.
bool RunJpeg(jpeg_decompress_struct* info, JpegError* error, jpeg_progress_mgr* progress,
             std::span<const std::uint8_t> bytes, std::uint8_t* out, int width, int height) {
  // Set before the decoder is created, so that errors during creation also have a place to land.
  if (setjmp(error->jump)) return false;
  jpeg_create_decompress(info);  // clears every field but the error manager
  info->progress = progress;
  // The memory manager exists only once jpeg_create_decompress has run.
  info->mem->max_memory_to_use = kMaxDecoderMemory;
  jpeg_mem_src(info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(info, TRUE);
  if (info->image_width != static_cast<JDIMENSION>(width) ||
      info->image_height != static_cast<JDIMENSION>(height)) {
    JpegFail(reinterpret_cast<j_common_ptr>(info), "JPEG dimensions changed while decoding");
  }
  // Set after the header is read, because that step fills in the default output format. This
  // libjpeg-turbo format writes opaque alpha by itself.
  info->out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(info);
  if (info->output_components != 4 || info->output_width != static_cast<JDIMENSION>(width) ||
      info->output_height != static_cast<JDIMENSION>(height)) {
    JpegFail(reinterpret_cast<j_common_ptr>(info), "JPEG does not convert to RGBA8");
  }
  while (info->output_scanline < info->output_height) {
    // libjpeg advances output_scanline with each row it delivers, so the target row follows from
    // it.
    JSAMPROW row = out + std::size_t(info->output_scanline) * width * 4;
    if (jpeg_read_scanlines(info, &row, 1) != 1)
      JpegFail(reinterpret_cast<j_common_ptr>(info), "JPEG data ended early");
  }
  jpeg_finish_decompress(info);
  // For truncated input libjpeg fills in the rest and only warns. Checked after finishing, so that
  // warnings from the end of the file count too.
  if (error->manager.num_warnings > 0) {
    JpegFail(reinterpret_cast<j_common_ptr>(info), "truncated or damaged JPEG data");
  }
  return true;
}

std::string DecodeJpeg(std::span<const std::uint8_t> bytes, DecodedImage& image) {
  // Starts zeroed, so the destroy call below is valid even when creation failed early.
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = &JpegErrorExit;
  error.manager.output_message = &JpegOutputMessage;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = &JpegProgress;
  const bool ok =
      RunJpeg(&info, &error, &progress, bytes, image.rgba.data(), image.width, image.height);
  jpeg_destroy_decompress(&info);
  return ok ? std::string() : fmt::format("corrupt JPEG: {}", error.message);
}

}  // namespace

ImageFormat SniffImageFormat(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= sizeof(kPngSignature) &&
      std::memcmp(bytes.data(), kPngSignature, sizeof(kPngSignature)) == 0) {
    return ImageFormat::kPng;
  }
  // The third byte begins the next marker, which has to follow the start marker directly.
  if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) {
    return ImageFormat::kJpeg;
  }
  return ImageFormat::kUnknown;
}

ImageHeader ReadImageHeader(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
  // Comes first, so an oversized input is refused without being parsed.
  if (bytes.size() > limits.max_bytes) {
    return {.error = fmt::format("picture of {} bytes is over the limit of {} bytes", bytes.size(),
                                 limits.max_bytes)};
  }
  ImageHeader header;
  switch (SniffImageFormat(bytes)) {
    case ImageFormat::kPng:
      header = PngHeader(bytes);
      break;
    case ImageFormat::kJpeg:
      header = JpegHeader(bytes);
      break;
    case ImageFormat::kUnknown:
      return {.error = "not a PNG or JPEG picture"};
  }
  // The limits are inclusive, and an error from the parser is kept rather than replaced.
  if (header.ok() && (header.width > limits.max_width || header.height > limits.max_height)) {
    header.error = fmt::format("picture of {}x{} pixels is over the limit of {}x{}", header.width,
                               header.height, limits.max_width, limits.max_height);
  }
  return header;
}

DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
  const ImageHeader header = ReadImageHeader(bytes, limits);
  if (!header.ok()) return {.error = header.error};
  DecodedImage image{.width = header.width, .height = header.height};
  // The product is computed in size_t, so it does not overflow int. 256x256 pixels take 262144
  // bytes.
  image.rgba.resize(std::size_t(image.width) * image.height * 4);
  const std::string error =
      header.format == ImageFormat::kPng ? DecodePng(bytes, image) : DecodeJpeg(bytes, image);
  // Returns a fresh result, so pixels decoded before the failure are never handed out.
  if (!error.empty()) return {.error = error};
  return image;
}

}  // namespace rc
