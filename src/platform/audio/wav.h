#pragma once

#include <string>

#include "platform/audio/clip.h"

namespace rc {

// Loads a WAV file (PCM 8/16/24/32-bit or float, mono, stereo or more) into a float clip at
// the file's own sample rate; more than two channels are mixed down to stereo. Fails with a
// line naming the file and the reason: missing, not a WAV, an unsupported encoding, no
// samples.
AudioResult<ClipPtr> LoadWav(const std::string& path);

}  // namespace rc
