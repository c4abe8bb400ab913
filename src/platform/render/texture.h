#pragma once
// How a texture is sampled: filtering, mipmaps and what happens past its edge.

namespace rc {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Repeat, Clamp, Mirror };

struct TextureParams {
  TextureFilter filter = TextureFilter::Linear;
  bool mipmaps = true;  ///< smaller copies for distant, slanted surfaces (roads)
  TextureWrap wrap = TextureWrap::Repeat;
};

}  // namespace rc
