#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/synth.h"

namespace rc {

// The named clips of a content folder: every `NAME.json` recipe and `NAME.wav` file in it,
// looked up by NAME. Recipes are all parsed when the folder is opened (so a broken file is
// reported at start, with its name), and each is synthesised the first time it is asked
// for, so start-up pays only for the clips that are played.
class ClipLibrary {
 public:
  // Fails on the first unreadable recipe, a name given both as .json and .wav, or a folder
  // that cannot be read.
  static Result<ClipLibrary> OpenFolder(const std::string& folder);

  bool Has(std::string_view name) const;
  std::vector<std::string> Names() const;

  // The clip, made on first use; null (with one warning in the log) for an unknown name or a
  // clip that cannot be made.
  ClipPtr Get(std::string_view name);
  // Like Get, with the reason on failure.
  Result<ClipPtr> Load(std::string_view name);

 private:
  struct Entry {
    std::string path;
    bool isWav = false;
    synth::Recipe recipe;
    ClipPtr clip;
    std::string error;  // set once making the clip failed, so it is not retried every frame
  };

  std::map<std::string, Entry, std::less<>> entries_;
  std::set<std::string> warned_;
};

}  // namespace rc
