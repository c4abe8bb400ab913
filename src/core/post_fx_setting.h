#pragma once
// PostFxSetting: whether the scene is post-processed (bloom and colour grading). "auto", the
// default, lets a machine that can afford it have it: more than 3072 MB of memory and a GPU
// that draws in hardware (a software rasteriser such as llvmpipe pays for every pixel on the
// CPU, and the frame rate would fall). "on" forces it anywhere, "off" turns it off. The
// player's choice is stored; `--post-fx` on the command line stands in for it for one run.

#include <optional>
#include <string_view>

namespace roadcrew {

enum class PostFxMode { automatic = 0, on = 1, off = 2 };

struct PostFxSetting {
  static constexpr const char* kKey = "postFxMode";
  static constexpr int kMemoryMb = 3072;  ///< auto needs more than this

  /// The stored choice; automatic when none is stored or the value is unknown.
  static PostFxMode Stored();
  static void Store(PostFxMode mode);
  /// The choice in force: this run's (LaunchSettings), else the stored one.
  static PostFxMode Current();
  static bool Decide(PostFxMode mode, int memoryMb, bool softwareRasteriser);
  /// "auto", "on" or "off"; nothing for another word.
  static std::optional<PostFxMode> Parse(std::string_view word);
  static const char* Name(PostFxMode mode);
};

}  // namespace roadcrew
