// Shrinks a level's photograph (tools/house_ads/level_picture.txt, drawn by the game's own
// renderer) to the picture its house ads show, as JPEG:
//
//   make_picture IN.png OUT.jpg [WIDTH]
//
// make_pictures.sh builds this and runs it for every level of the campaign.

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDefaultWidth = 800;
constexpr int kQuality = 85;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: make_picture IN.png OUT.jpg [WIDTH]\n");
    return 2;
  }
  int width = 0, height = 0, channels = 0;
  unsigned char* in = stbi_load(argv[1], &width, &height, &channels, 3);
  if (!in) {
    std::fprintf(stderr, "make_picture: %s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  const int outWidth = argc == 4 ? std::atoi(argv[3]) : kDefaultWidth;
  if (outWidth <= 0 || outWidth > width) {
    std::fprintf(stderr, "make_picture: width %s must be 1..%d\n", argv[3], width);
    return 2;
  }
  const int outHeight = height * outWidth / width;
  std::vector<unsigned char> out(static_cast<size_t>(outWidth) * outHeight * 3);
  const bool resized = stbir_resize_uint8_srgb(in, width, height, 0, out.data(), outWidth,
                                               outHeight, 0, 3, STBIR_ALPHA_CHANNEL_NONE, 0) != 0;
  stbi_image_free(in);
  if (!resized || !stbi_write_jpg(argv[2], outWidth, outHeight, 3, out.data(), kQuality)) {
    std::fprintf(stderr, "make_picture: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
