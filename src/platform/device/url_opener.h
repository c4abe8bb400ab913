// Opening a web address in the system's browser.
//
// The opener program (xdg-open by default) is started by absolute path with the address
// as its only argument: no shell ever sees the address. Only http: and https: addresses
// made of plain printable ASCII are accepted. Failures are logged and returned, never
// thrown; the opener's own exit status arrives later and is logged.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace rc {

inline constexpr const char* kDefaultUrlOpener = "/usr/bin/xdg-open";
inline constexpr std::size_t kMaxUrlLength = 2048;

struct UrlOpenResult {
  bool ok = false;    // the opener was started
  std::string error;  // why not, when !ok
};

// Empty when `url` may be opened, else the reason it may not.
std::string CheckUrl(std::string_view url);

class UrlOpener {
 public:
  explicit UrlOpener(std::filesystem::path opener = kDefaultUrlOpener);

  UrlOpenResult Open(std::string_view url) const;
  const std::filesystem::path& opener() const { return opener_; }

 private:
  std::filesystem::path opener_;
};

}  // namespace rc
