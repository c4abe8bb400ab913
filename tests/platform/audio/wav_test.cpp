/*
 * Writes small WAV files byte by byte, loads them with LoadWav and compares the format, the
 * samples and the error messages. Wav wraps raw sample bytes from Bytes in a header, and the
 * fixture's Write puts the result in a temporary folder and returns the path to load. Since the
 * tests choose the header and the data separately, they can also make files that are cut short,
 * empty or in a format the loader refuses.
 */
#include "platform/audio/wav.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace rc {
namespace {

namespace fs = std::filesystem;

// Builds a RIFF/WAVE file in memory so each test can state exactly what is in it.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                const std::string& data) {
  // Copies the number's bytes as they lie in memory. WAV fields are little-endian, so this relies
  // on a little-endian machine.
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  // Bytes per frame, across all channels: 2 channels of 32 bits make 8.
  const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
  std::string fmt =
      u16(format) + u16(channels) + u32(rate) + u32(rate * block) + u16(block) + u16(bits);
  std::string body = "WAVE" + std::string("fmt ") + u32(static_cast<uint32_t>(fmt.size())) + fmt +
                     "data" + u32(static_cast<uint32_t>(data.size())) + data;
  // The RIFF size leaves out its own 8-byte header. Four 16-bit samples give a body of 36 + 8 = 44
  // bytes.
  return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

// Callers name the type, because plain integers in braces would otherwise be written as 4-byte
// ints.
template <class T>
std::string Bytes(std::initializer_list<T> values) {
  std::string out;
  for (T v : values) out.append(reinterpret_cast<const char*>(&v), sizeof v);
  return out;
}

// The process id in the folder name keeps test processes running at the same time apart.
class WavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("rc_wav_test_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    // Binary mode keeps the bytes unchanged, and the temporary stream is closed before the path is
    // returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  fs::path dir_;
};

TEST_F(WavTest, Loads16BitMonoAsFloat) {
  const std::string path =
      Write("click.wav", Wav(1, 1, 22050, 16, Bytes<int16_t>({0, 16384, -32768, 32767})));
  auto clip = LoadWav(path);
  ASSERT_TRUE(clip) << clip.error();
  // The clip is named after the file, without folder or extension.
  EXPECT_EQ((*clip)->name(), "click");
  EXPECT_EQ((*clip)->channels(), 1);
  EXPECT_EQ((*clip)->sampleRate(), 22050);
  ASSERT_EQ((*clip)->frames(), 4);
  const auto& s = (*clip)->samples();
  EXPECT_FLOAT_EQ(s[0], 0.0f);
  // Samples are divided by 32768, so 16384 gives 0.5 and -32768 exactly -1. The largest value,
  // 32767, falls just short of 1 and is compared with a tolerance.
  EXPECT_FLOAT_EQ(s[1], 0.5f);
  EXPECT_FLOAT_EQ(s[2], -1.0f);
  EXPECT_NEAR(s[3], 1.0f, 1e-4);
}

TEST_F(WavTest, LoadsFloatStereoAndKeepsChannelsApart) {
  const std::string path =
      Write("st.wav", Wav(3, 2, 48000, 32, Bytes<float>({0.25f, -0.5f, 0.75f, -1.0f})));
  auto clip = LoadWav(path);
  ASSERT_TRUE(clip) << clip.error();
  EXPECT_EQ((*clip)->channels(), 2);
  EXPECT_EQ((*clip)->frames(), 2);
  // Float samples come through unscaled and still interleaved, so exact equality holds.
  EXPECT_EQ((*clip)->samples(), (std::vector<float>{0.25f, -0.5f, 0.75f, -1.0f}));
}

TEST_F(WavTest, BadFilesFailWithTheFileNamedAndAReason) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"text.wav", "this is not a sound file at all", "not a readable WAV"},
      {"truncated.wav", Wav(1, 1, 22050, 16, Bytes<int16_t>({1, 2, 3})).substr(0, 20),
       "not a readable WAV"},
      {"mp3inside.wav", Wav(0x55, 1, 22050, 16, Bytes<int16_t>({1, 2})), "not a readable WAV"},
      {"empty_data.wav", Wav(1, 1, 22050, 16, ""), "no samples"},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.name, c.bytes);
    auto clip = LoadWav(path);
    ASSERT_FALSE(clip) << c.name;
    // The full path must appear in the message, not just the file name.
    EXPECT_NE(clip.error().find(path), std::string::npos) << clip.error();
    EXPECT_NE(clip.error().find(c.reason), std::string::npos) << clip.error();
  }
}

TEST_F(WavTest, MissingFileSaysSo) {
  auto clip = LoadWav((dir_ / "absent.wav").string());
  ASSERT_FALSE(clip);
  // A missing file has its own wording, apart from one that exists but cannot be decoded.
  EXPECT_NE(clip.error().find("absent.wav: no such file"), std::string::npos) << clip.error();
}

}  // namespace
}  // namespace rc
