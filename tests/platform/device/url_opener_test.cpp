// Opening web addresses: which ones are accepted, and that the opener receives the address
// as one literal argument with no shell in between.
#include "platform/device/url_opener.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/device/device.h"

namespace rc {
namespace {

// The address is a std::string, not a char pointer, so that the "nul" case can hold a zero byte.
struct UrlCase {
  const char* name;
  std::string url;
  bool accepted;
};

class UrlCheck : public ::testing::TestWithParam<UrlCase> {};

// CheckUrl returns an empty string for an accepted address and an error text otherwise, so
// emptiness is compared with the expected verdict.
TEST_P(UrlCheck, AcceptsOnlyPlainHttpAddresses) {
  EXPECT_EQ(CheckUrl(GetParam().url).empty(), GetParam().accepted) << CheckUrl(GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    UrlOpener, UrlCheck,
    ::testing::Values(
        UrlCase{"https", "https://example.org/privacy", true},
        UrlCase{"http_with_query", "http://example.org/a?id=com.x.y&hl=en#top", true},
        UrlCase{"upper_case_scheme", "HTTPS://example.org", true},
        UrlCase{"shell_characters", "https://example.org/$(x);`y`|&'\"<>*\\", true},
        UrlCase{"longest", "https://e.org/" + std::string(kMaxUrlLength - 14, 'a'), true},
        UrlCase{"too_long", "https://e.org/" + std::string(kMaxUrlLength - 13, 'a'), false},
        UrlCase{"empty", "", false}, UrlCase{"file", "file:///etc/passwd", false},
        UrlCase{"javascript", "javascript:alert(1)", false},
        UrlCase{"mailto", "mailto:someone@example.org", false},
        UrlCase{"scheme_without_slashes", "https:example.org", false},
        UrlCase{"no_host", "https://", false}, UrlCase{"path_only", "https:///etc", false},
        UrlCase{"option_like", "--help", false}, UrlCase{"space", "https://example.org/a b", false},
        UrlCase{"newline", "https://example.org/\nrm", false},
        UrlCase{"tab", "https://example.org/\t", false},
        UrlCase{"nul", std::string("https://example.org/\0x", 21), false},
        UrlCase{"delete_character", "https://example.org/\x7f", false},
        UrlCase{"non_ascii", "https://exämple.org", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Stands in for the system's opener with a shell script that records what it was given. A test
// opens an address with script_, then calls Arguments() to wait for the recorded lines: the
// argument count first, then one line per argument.
class FakeOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "rc-opener-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    script_ = root_ / "opener";
    output_ = root_ / "arguments";
    // Writes the argument count and each argument on its own line, then renames the file
    // into place so the test never reads it half written.
    std::ofstream(script_)
        << "#!/bin/sh\n"
        << "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
        << output_.string() << ".tmp'\n"
        << "mv '" << output_.string() << ".tmp' '" << output_.string() << "'\n";
    // The script is started directly, so it needs the execute bit. Its stream is already closed by
    // now, which matters because Linux refuses to execute a file that is still open for writing.
    chmod(script_.c_str(), 0755);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // The lines the opener wrote, waiting up to five seconds for it to run.
  std::vector<std::string> Arguments() const {
    // A steady clock keeps the limit correct if the wall clock is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(output_) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // After a timeout the file doesn't exist, the stream fails to open and the result is empty, so
    // the callers' size checks report the failure.
    std::ifstream in(output_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path root_;
  std::filesystem::path script_;
  std::filesystem::path output_;
};

TEST_F(FakeOpener, ReceivesShellMetacharactersAsOneLiteralArgument) {
  const std::filesystem::path marker = root_ / "marker";
  // Tries several ways to make a shell run touch: a semicolon, a pipe, $() and backticks. ${IFS}
  // takes the place of the space, which CheckUrl would refuse. Any shell that evaluated the
  // address would create the marker file.
  const std::string url = "https://example.org/p?a=1&b=2;touch${IFS}" + marker.string() +
                          "|$(touch${IFS}" + marker.string() + ")`touch${IFS}" + marker.string() +
                          "`'\"<>*\\#";
  const UrlOpenResult result = UrlOpener(script_).Open(url);
  ASSERT_TRUE(result.ok) << result.error;
  const std::vector<std::string> lines = Arguments();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(lines[1], url);
  // Checked only after Arguments() has seen the output, when the opener has already run.
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(FakeOpener, DeviceUsesTheOpenerFromItsSettings) {
  DeviceSettings settings;
  settings.url_opener = script_;
  const UrlOpenResult result = Device(settings).OpenUrl("http://example.org/");
  ASSERT_TRUE(result.ok) << result.error;
  const std::vector<std::string> lines = Arguments();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "http://example.org/");
}

TEST_F(FakeOpener, ARefusedAddressNeverStartsTheOpener) {
  const UrlOpenResult result = UrlOpener(script_).Open("file:///etc/passwd");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("only http"), std::string::npos) << result.error;
  // Nothing signals that a process was not started, so this gives a wrongly started opener time to
  // leave its output.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(output_));
}

TEST_F(FakeOpener, AMissingOrRelativeOpenerIsAnErrorNotAThrow) {
  const UrlOpenResult missing = UrlOpener(root_ / "no-such-opener").Open("https://example.org");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("no-such-opener"), std::string::npos) << missing.error;

  // A bare command name is refused, not searched for in PATH.
  const UrlOpenResult relative = UrlOpener("xdg-open").Open("https://example.org");
  EXPECT_FALSE(relative.ok);
  EXPECT_NE(relative.error.find("not an absolute path"), std::string::npos) << relative.error;
}

}  // namespace
}  // namespace rc
