// Benchmark, run by hand under Xvfb (scripts/with-xvfb.sh): time from start
// to the first frame of a demo played from its folders and of the same demo
// packed and started alone, and the packed size against the folders' size.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "demo_fixture.h"
#include "image_writer.h"
#include "packed_player.h"
#include "x11_screen.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
// Textures of the demo: noise, so that packing cannot shrink them much.
constexpr int kTextures = 6;
constexpr uint32_t kTextureSide = 512;

// Milliseconds from now until the player's window shows red at its centre.
template <typename Player>
double untilFirstFrame(Player& player, Clock::time_point start) {
  for (;;) {
    if (!player.running()) return -1;
    if (const unsigned long window = vorn_test::findWindow("Vorn")) {
      const vorn_test::Rgb c =
          vorn_test::windowPixel(window, vorn_test::kDemoWindow / 2, vorn_test::kDemoWindow / 2);
      if (c.r > 200 && c.g < 50 && c.b < 50) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

uintmax_t folderBytes(const std::string& folder) {
  uintmax_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) total += entry.file_size();
  }
  return total;
}

}  // namespace

int main() {
  // Started by hand, a benchmark never waits on a message box: messages go
  // to standard error only (the players it starts inherit this).
  setenv("VORN_NO_DIALOGS", "1", 1);
  vorn_test::DemoFolder demo;
  fs::create_directories(demo.path("scenes"));
  demo.write("scenes/red.vorn", vorn_test::backdropScene({1, 0, 0}));
  std::mt19937 random(7);
  for (int t = 0; t < kTextures; ++t) {
    vorn_test::Image image(kTextureSide, kTextureSide);
    for (uint8_t& byte : image.rgba) byte = static_cast<uint8_t>(random());
    vorn_test::writePng(demo.path("scenes/texture" + std::to_string(t) + ".png"), image);
  }
  vorn_test::writePng(demo.path("loading.png"), vorn_test::Image(64, 64, {255, 255, 255, 255}));
  const std::string script = demo.write("bench.demo.ini",
                                        "[part.1]\ntime=0\ndirectory=scenes\nfilename=red.vorn\n"
                                        "[part.end]\ntime=600000\n");
  const std::string setup = "[Setup]\ndisplay=" + std::to_string(vorn_test::kDemoWindow) + " " +
                            std::to_string(vorn_test::kDemoWindow) + " 32\nwindowed=1\n";

  std::vector<double> folders, packed;
  for (int run = 0; run < kRuns; ++run) {
    {
      const Clock::time_point start = Clock::now();
      vorn_test::Player player(demo, "bench.demo.ini");
      folders.push_back(untilFirstFrame(player, start));
    }
    {
      vorn_test::TempDir work;
      vorn_test::PackedPlayer player(work, script, setup);
      const Clock::time_point start = Clock::now();
      player.start();
      packed.push_back(untilFirstFrame(player, start));
      if (run == 0) {
        const uintmax_t program = fs::file_size(vorn_test::binPath("vorn"));
        const uintmax_t executable = fs::file_size(work.path("run/demo"));
        const uintmax_t data =
            folderBytes(demo.path("scenes")) + fs::file_size(script) +
            fs::file_size(demo.path("loading.png")) +
            folderBytes(fs::path(vorn_test::binPath("vorn")).parent_path() / "shaders");
        std::fprintf(stderr, "packed resources: %ju bytes for %ju bytes of files (%.3f)\n",
                     executable - program, data,
                     static_cast<double>(executable - program) / static_cast<double>(data));
      }
    }
  }
  const double f = median(folders), p = median(packed);
  std::fprintf(stderr,
               "start to first frame, median of %d: folders %.0f ms, packed %.0f ms (%.2f times)\n",
               kRuns, f, p, p / f);
  return 0;
}
