// Scripts that take pictures, refused before a run that could not keep them: a headless run
// draws nothing, and a picture name must stay inside the picture folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/run_program.h"

namespace roadcrew::test {
namespace {

/// A one-line script file in `dir`.
std::filesystem::path WriteScript(const TempDir& dir, const std::string& text) {
  const auto file = dir / "shots.txt";
  std::ofstream(file) << text;
  return file;
}

TEST(ScreenshotSteps, AHeadlessRunRefusesAScriptThatTakesPicturesNamingItsLine) {
  TempDir dir;
  const auto script = WriteScript(dir, "wait 1\nscreenshot menu\n");
  const ProgramRun run = RunProgram({"--headless", "--data-dir", dir.path().string(), "--script",
                                     script.string(), "--screenshot-dir", dir.path().string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find(script.string() + ":2: `screenshot menu`: a --headless run draws no "
                                           "pictures; run the script with --offscreen"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "menu.png"));
}

TEST(ScreenshotSteps, ANameThatLeavesThePictureFolderIsRefusedBeforeTheRun) {
  for (const char* name : {"../menu", "shots/menu", "/tmp/menu"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    const auto script = WriteScript(dir, std::string("screenshot ") + name + "\n");
    const ProgramRun run =
        RunProgram({"--offscreen", "--data-dir", dir.path().string(), "--script", script.string()},
                   OffscreenEnvironment());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(script.string() + ":1: screenshot name \"" + name +
                           "\" must be a plain file name"),
              std::string::npos)
        << run.err;
  }
}

}  // namespace
}  // namespace roadcrew::test
