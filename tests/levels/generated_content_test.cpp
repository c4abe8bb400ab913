// The committed vehicle, prop and level files are exactly what the content generator writes:
// a change made to a generated file by hand, or to the generator without regenerating,
// fails here.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr const char* kPython = "/usr/bin/python3";

TEST(GeneratedContent, RegeneratingChangesNothing) {
  ASSERT_TRUE(std::filesystem::exists(kPython)) << "the content generator needs Debian's python3";
  const std::string command =
      std::string(kPython) + " " + RC_SOURCE_DIR + "/tools/content/generate.py --check 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::string output;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe.get())) output += buffer.data();
  const int status = pclose(pipe.release());
  EXPECT_EQ(status, 0) << output << "run tools/content/generate.py to bring them up to date";
}

}  // namespace
