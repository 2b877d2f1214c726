// Music slots: one music at a time through the real mixer with SDL's disk
// audio driver (which writes what was played to a file), the slot rules,
// and silent playing when no audio device opens.
#include "music.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app_state.h"
#include "id_list.h"
#include "runtime_limits.h"
#include "temp_dir.h"
#include "wav_file.h"

using namespace irr;

namespace {

MusicSlot* slotOf(s32 id) { return static_cast<MusicSlot*>(vnListGet(vnApp()->musicList, id)); }

// How many of the process's open files are this file.
int openCount(const std::string& path) {
  const std::filesystem::path target = std::filesystem::canonical(path);
  int count = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(fd.path(), error) == target) ++count;
  }
  return count;
}

class Music : public testing::Test {
 protected:
  void SetUp() override {
    vnApp()->musicList = vnListCreate(kMusicTableCapacity);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output().c_str(), 1);
  }
  void TearDown() override {
    for (s32 id = 0; id < kMusicTableCapacity; ++id) vnMusicUnload(id);
    vnListDestroy(vnApp()->musicList);
    vnApp()->musicList = nullptr;
  }

  std::string output() const { return dir_.path("played.raw"); }
  std::string wav(const std::string& name, const std::vector<int16_t>& samples) const {
    return dir_.write(name, vorn_test::wavBytes(samples));
  }
  std::string played() const {
    std::ifstream in(output(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Waits until the device has written the bytes; false when they never come.
  bool waitForPlayed(const std::string& bytes) const {
    for (int tries = 0; tries < 600; ++tries) {
      if (played().find(bytes) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  vorn_test::TempDir dir_;
};

TEST_F(Music, PlaysTheFileAndTheNextMusicReplacesIt) {
  // Five seconds of the first music, a quarter second of the second.
  const auto first = vorn_test::markedSamples(vorn_test::kWavRate * 2 * 5, 1000);
  const auto second = vorn_test::markedSamples(vorn_test::kWavRate / 2, -30000);
  ASSERT_EQ(vnMusicLoad(wav("first.wav", first).c_str(), 1), 0);
  ASSERT_EQ(vnMusicLoad(wav("second.wav", second).c_str(), 2), 0);
  ASSERT_TRUE(slotOf(1)->player && slotOf(1)->player->loaded);

  ASSERT_EQ(vnMusicPlay(1), 0);
  const std::string firstBytes = vorn_test::sampleBytes(first);
  ASSERT_TRUE(waitForPlayed(firstBytes.substr(0, 8192)));
  EXPECT_EQ(slotOf(1)->playing, 1);

  ASSERT_EQ(vnMusicPlay(2), 0);
  // The first music was stopped and its player released with its file.
  EXPECT_EQ(slotOf(1)->playing, 0);
  EXPECT_EQ(slotOf(1)->player, nullptr);
  EXPECT_EQ(openCount(dir_.path("first.wav")), 0);
  EXPECT_EQ(slotOf(2)->playing, 1);
  const std::string secondBytes = vorn_test::sampleBytes(second);
  ASSERT_TRUE(waitForPlayed(secondBytes));

  // What played of the first music ends before the second begins, and the
  // first never comes back.
  const std::string all = played();
  const size_t secondAt = all.find(secondBytes);
  EXPECT_LT(all.find(firstBytes.substr(0, 8192)), secondAt);
  EXPECT_EQ(all.find(firstBytes.substr(0, 64), secondAt), std::string::npos);

  EXPECT_EQ(vnMusicUnload(1), 0);
  EXPECT_EQ(vnMusicIsLoaded(1), 0);
  EXPECT_EQ(vnMusicIsLoaded(2), 1);
}

// A four-channel tracker module: one looped square-wave sample struck on
// the first row of the one pattern.
std::string trackerModule() {
  constexpr uint16_t kSampleWords = 1000;
  constexpr uint16_t kPeriod = 428;  // the note C-3
  std::string mod(20, '\0');         // title
  for (int i = 0; i < 31; ++i) {
    std::string header(30, '\0');
    if (i == 0) {
      header[22] = static_cast<char>(kSampleWords >> 8);
      header[23] = static_cast<char>(kSampleWords & 0xFF);
      header[25] = 64;                                    // volume
      header[28] = static_cast<char>(kSampleWords >> 8);  // the whole sample loops
      header[29] = static_cast<char>(kSampleWords & 0xFF);
    }
    mod += header;
  }
  mod += '\1';                    // one position
  mod += '\x7f';                  // restart
  mod += std::string(128, '\0');  // the order: pattern 0
  mod += "M.K.";
  std::string pattern(64 * 4 * 4, '\0');
  pattern[0] = static_cast<char>(kPeriod >> 8);  // sample 1: high nibble 0
  pattern[1] = static_cast<char>(kPeriod & 0xFF);
  pattern[2] = 0x10;  // sample 1: low nibble, no effect
  mod += pattern;
  for (int i = 0; i < kSampleWords * 2; ++i) mod += static_cast<char>((i / 16) % 2 ? 100 : -100);
  return mod;
}

TEST_F(Music, PlaysATrackerModule) {
  const std::string path = dir_.write("tune.mod", trackerModule());
  ASSERT_EQ(vnMusicLoad(path.c_str(), 1), 0);
  ASSERT_TRUE(slotOf(1)->player && slotOf(1)->player->loaded);
  ASSERT_EQ(vnMusicPlay(1), 0);
  // The device writes silence as zeros; the module's square wave is loud.
  bool sounded = false;
  for (int tries = 0; tries < 600 && !sounded; ++tries) {
    const std::string out = played();
    int loud = 0;
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
      const int16_t sample = static_cast<int16_t>((static_cast<uint8_t>(out[i + 1]) << 8) |
                                                  static_cast<uint8_t>(out[i]));
      loud += sample > 1000 || sample < -1000;
    }
    sounded = loud > 1000;
    if (!sounded) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(sounded);
}

TEST_F(Music, SlotRules) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto samples = vorn_test::markedSamples(4096, 5);
  const std::string a = wav("a.wav", samples);
  const std::string b = wav("b.wav", samples);

  // Unknown ids.
  EXPECT_EQ(vnMusicPlay(7), -1);
  EXPECT_EQ(vnMusicStop(7), -1);
  EXPECT_EQ(vnMusicUnload(7), -1);
  EXPECT_EQ(vnMusicIsLoaded(7), 0);

  // Ids outside the table are not registered.
  for (s32 id : {-1, kMusicTableCapacity, kMusicTableCapacity + 1}) {
    EXPECT_EQ(vnMusicLoad(a.c_str(), id), 0) << id;
    EXPECT_EQ(vnMusicIsLoaded(id), 0) << id;
  }
  EXPECT_EQ(openCount(a), 0);

  // A file that cannot be read is registered and plays nothing.
  ASSERT_EQ(vnMusicLoad(dir_.path("missing.ogg").c_str(), 3), 0);
  EXPECT_EQ(vnMusicIsLoaded(3), 1);
  EXPECT_EQ(slotOf(3)->player->loaded, 0);
  EXPECT_EQ(vnMusicPlay(3), 0);
  EXPECT_EQ(slotOf(3)->playing, 1);

  // Stopping a music that is not the current one changes nothing.
  ASSERT_EQ(vnMusicLoad(a.c_str(), 1), 0);
  EXPECT_EQ(vnMusicStop(1), 0);
  EXPECT_NE(slotOf(1)->player, nullptr);
  EXPECT_EQ(slotOf(3)->playing, 1);

  // Loading under a taken id unloads the old music, file included.
  EXPECT_EQ(openCount(a), 1);
  ASSERT_EQ(vnMusicLoad(b.c_str(), 1), 0);
  EXPECT_EQ(openCount(a), 0);
  EXPECT_EQ(openCount(b), 1);
  EXPECT_STREQ(slotOf(1)->path, b.c_str());

  // Unloading a music that never played closes its file.
  EXPECT_EQ(vnMusicUnload(1), 0);
  EXPECT_EQ(openCount(b), 0);

  // Stopping the current music drops its player; the slot stays.
  EXPECT_EQ(vnMusicStop(3), 0);
  EXPECT_EQ(slotOf(3)->playing, 0);
  EXPECT_EQ(slotOf(3)->player, nullptr);
  EXPECT_EQ(vnMusicIsLoaded(3), 1);
}

TEST_F(Music, WithoutAudioDevicePlaysSilentlyAndSaysSoOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const std::string a = wav("a.wav", vorn_test::markedSamples(4096, 5));
  testing::internal::CaptureStderr();
  ASSERT_EQ(vnMusicLoad(a.c_str(), 1), 0);
  ASSERT_EQ(vnMusicLoad(a.c_str(), 2), 0);
  EXPECT_EQ(vnMusicPlay(1), 0);
  EXPECT_EQ(vnMusicPlay(2), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(vnMusicIsLoaded(1), 1);
  EXPECT_EQ(slotOf(2)->player->loaded, 0);
  const size_t first = err.find("no audio device");
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find("no audio device", first + 1), std::string::npos) << err;
}

}  // namespace
