#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/clip.h"

namespace rc {

// The named clips of a content folder: every `NAME.json` recipe and `NAME.wav` file in it,
// looked up by NAME. Recipes are all parsed when the folder is opened, so a broken file is
// reported at start with its name; clips are made on first use, or ahead of time on a
// worker threads (PrepareInBackground), so start-up never waits for all the music.
//
// Get and Load may be called from any thread; a clip is made once.
class ClipLibrary {
 public:
  // Fails on the first unreadable recipe, a name given both as .json and .wav, or a folder
  // that cannot be read.
  static AudioResult<ClipLibrary> OpenFolder(const std::string& folder);

  ClipLibrary(ClipLibrary&&) noexcept;
  ClipLibrary& operator=(ClipLibrary&&) noexcept;
  ~ClipLibrary();  // stops the workers after the clips they are making

  bool Has(std::string_view name) const;
  std::vector<std::string> Names() const;

  // The clip, made now if it is not ready; null (with one warning in the log per name) for an
  // unknown name or a clip that cannot be made.
  ClipPtr Get(std::string_view name);
  // Like Get, with the reason on failure.
  AudioResult<ClipPtr> Load(std::string_view name);

  // Makes every clip not yet made on worker threads (up to four, leaving a core free),
  // those named in `first` before the rest. A Get for a clip a worker is making waits for
  // it; one for a clip no worker has reached yet makes that clip on the caller's thread.
  void PrepareInBackground(const std::vector<std::string>& first = {});
  // Blocks until the workers have made every clip (loading screens, tests).
  void WaitUntilPrepared();

 private:
  struct State;
  ClipLibrary();
  void StopWorkers();

  std::unique_ptr<State> state_;
};

}  // namespace rc
