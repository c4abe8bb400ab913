#pragma once
// The one error type of content loading: which file, which object inside it
// (a path of names from the file's root), and what is wrong.

#include <string>

namespace rc {

struct ContentError {
  std::string file;        // path of the content file, relative to the content root
  std::string objectPath;  // "Level1/Road/Checkpoint2", empty for file-level errors
  std::string reason;

  /// "file: object path: reason", one line.
  std::string ToString() const;
};

}  // namespace rc
