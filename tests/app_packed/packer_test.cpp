// The packer as the user runs it ("vorn -demoexe out script"): the four
// cabinets of the output, their files, and what a failed run leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cabinet.h"
#include "child_process.h"
#include "demo_fixture.h"
#include "exe_resources.h"
#include "image_writer.h"
#include "packed_cabinets.h"
#include "packing_files.h"
#include "run_program.h"
#include "sample_scene.h"
#include "temp_dir.h"

namespace {

using vorn_test::occurrences;
using vorn_test::readFile;
using vorn_test::treeFiles;
using vorn_test::writeFile;

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Runs the packer in the folder.
vorn_test::ProgramResult pack(const std::string& folder, const std::string& output,
                              const std::string& script,
                              const std::string& program = vorn_test::binPath("vorn")) {
  const fs::path home = fs::current_path();
  fs::current_path(folder);
  vorn_test::ProgramResult result = vorn_test::runProgram({program, "-demoexe", output, script});
  fs::current_path(home);
  return result;
}

class Packer : public testing::Test {
 protected:
  // The files of the output's cabinet of that id, unpacked into a folder.
  Names cabinetFiles(const std::string& executable, uint32_t id) {
    return vorn_test::cabinetFiles(executable, id, dir_.dir());
  }
  void writeDemo(const std::string& script) {
    writeFile(demo("t.demo.ini"), script);
    writeFile(demo("loading.png"), "loading image");
    writeFile(demo("scenes/a.vorn"), "scene a");
    writeFile(demo("scenes/b.vorn"), "scene b");
    writeFile(demo("scenes/Mesh.X"), "mesh");
    writeFile(demo("scenes/tex.png"), "texture");
    writeFile(demo("scenes/notes.txt"), "not packed");
    writeFile(demo("scenes/sub/deep.png"), "not packed: folders are not searched");
    writeFile(demo("other/o.x"), "other mesh");
    writeFile(demo("other.demo.ini"), "[part.1]");
  }
  // The packer's hidden work files in the output folder, sorted; read while
  // the packer renames them.
  Names workFiles() const {
    Names names;
    std::error_code error;
    for (fs::directory_iterator entry(dir_.path("out"), error), end; !error && entry != end;
         entry.increment(error)) {
      const std::string name = entry->path().filename().string();
      if (name.rfind(".vorn-", 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Waits, with a bound, until the packer is writing its work file.
  bool waitForWorkFile(vorn_test::ChildProcess& packer) const {
    for (int tries = 0; tries < 10000 && workFiles().empty() && packer.running(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !workFiles().empty();
  }
  // Two scenes that are links to a file outside the demo, in a folder whose
  // path is long: the packer names each on standard error once it has
  // compressed the scenes and before it stores them. Each message is longer
  // than kOutsidePathSize, and two do not fit in a pipe page.
  void linkScenesOutside() {
    std::string folder = dir_.path("outside");
    for (int level = 0; level < kOutsideLevels; ++level) {
      folder += "/" + std::string(kOutsideNameSize, 'd');
    }
    writeFile(folder + "/far.vorn", "far scene");
    fs::create_symlink(folder + "/far.vorn", demo("scenes/far1.vorn"));
    fs::create_symlink(folder + "/far.vorn", demo("scenes/far2.vorn"));
  }
  static constexpr int kOutsideLevels = 12;
  static constexpr int kOutsideNameSize = 200;
  static constexpr int kOutsidePathSize = kOutsideLevels * (kOutsideNameSize + 1);
  std::string demo(const std::string& name) const { return dir_.path("demo/" + name); }
  std::string out(const std::string& name) const { return dir_.path("out/" + name); }
  void SetUp() override { fs::create_directories(dir_.path("out")); }

  vorn_test::TempDir dir_;
};

TEST_F(Packer, StoresTheFourCabinets) {
  writeDemo(
      "[setup]\nmusicdirectory=music\nshadersdirectory=fx\n"
      "[part.1]\ntime=0\ndirectory=scenes\nfilename=a.vorn\n"
      "extra.0.directory=scenes\nextra.0.filename=b.vorn\n"
      "[part.2]\ntime=100\ndirectory=other\n[part.end]\ntime=200\n");
  writeFile(demo("fx/blur.fx"), "blur");
  writeFile(demo("fx/glow.dbs"), "glow");
  writeFile(demo("fx/notes.txt"), "not packed");
  for (const char* song :
       {"a.mp3", "b.mpeg", "c.ogg", "d.wav", "e.flac", "f.mod", "g.xm", "h.it"}) {
    writeFile(demo(std::string("music/") + song), song);
  }
  writeFile(demo("music/readme.txt"), "not packed");
  const vorn_test::ProgramResult result =
      pack(dir_.path("demo"), "../out/demo-player", "t.demo.ini");
  EXPECT_EQ(result.status, 0) << result.err;  // written: the run did what was asked
  ASSERT_TRUE(fs::exists(out("demo-player"))) << result.err;
  EXPECT_EQ(treeFiles(dir_.path("out")), Names{"demo-player"});
  struct stat info;
  ASSERT_EQ(stat(out("demo-player").c_str(), &info), 0);
  EXPECT_NE(info.st_mode & S_IXUSR, 0u);

  EXPECT_EQ(cabinetFiles(out("demo-player"), 500),
            (Names{"fx/blur.fx", "fx/glow.dbs", "other/o.x", "scenes/Mesh.X", "scenes/a.vorn",
                   "scenes/b.vorn", "scenes/tex.png", "t.demo.ini"}));
  EXPECT_EQ(readFile(dir_.path("unpacked-500/scenes/a.vorn")), "scene a");
  EXPECT_EQ(cabinetFiles(out("demo-player"), 501),
            (Names{"music/a.mp3", "music/b.mpeg", "music/c.ogg", "music/d.wav", "music/e.flac",
                   "music/f.mod", "music/g.xm", "music/h.it"}));
  EXPECT_EQ(cabinetFiles(out("demo-player"), 502), Names{"loading.png"});
  // The renderer's shader files beside the program.
  Names shaders;
  for (const std::string& name : treeFiles(fs::path(vorn_test::binPath("vorn")).parent_path())) {
    if (name.rfind("shaders/", 0) == 0) shaders.push_back(name);
  }
  ASSERT_FALSE(shaders.empty());
  EXPECT_EQ(cabinetFiles(out("demo-player"), 503), shaders);
  // The program itself comes first, unchanged.
  const std::string program = readFile(vorn_test::binPath("vorn"));
  EXPECT_EQ(readFile(out("demo-player")).compare(0, program.size(), program), 0);
}

TEST_F(Packer, DemoWithoutMusicOrLoadingImagePacksEmptyCabinets) {
  writeDemo("[part.1]\ntime=0\ndirectory=scenes\nfilename=a.vorn\n");
  fs::remove(demo("loading.png"));
  const vorn_test::ProgramResult result = pack(dir_.path("demo"), out("player"), "t.demo.ini");
  EXPECT_EQ(result.status, 0) << result.err;
  ASSERT_TRUE(fs::exists(out("player"))) << result.err;
  EXPECT_TRUE(cabinetFiles(out("player"), 501).empty());
  EXPECT_TRUE(cabinetFiles(out("player"), 502).empty());
  EXPECT_EQ(cabinetFiles(out("player"), 500).size(), 5u);
}

TEST_F(Packer, RepackingReplacesTheCabinets) {
  writeDemo("[part.1]\ntime=0\ndirectory=scenes\nfilename=a.vorn\n");
  const vorn_test::ProgramResult first = pack(dir_.path("demo"), out("first"), "t.demo.ini");
  ASSERT_TRUE(fs::exists(out("first"))) << first.err;
  // The packed program packs another demo; its shader files are beside it.
  fs::create_directory_symlink(fs::path(vorn_test::binPath("vorn")).parent_path() / "shaders",
                               out("shaders"));
  writeFile(dir_.path("demo2/two.demo.ini"), "[part.1]\ntime=0\ndirectory=s2\nfilename=z.vorn\n");
  writeFile(dir_.path("demo2/s2/z.vorn"), "scene z");
  writeFile(dir_.path("demo2/loading.png"), "loading two");
  const vorn_test::ProgramResult result =
      pack(dir_.path("demo2"), out("second"), "two.demo.ini", out("first"));
  ASSERT_TRUE(fs::exists(out("second"))) << result.err;
  vnResourceTable table;
  std::string error;
  ASSERT_EQ(vnResourceTableRead(out("second"), &table, &error), vnResourceTableState::kPresent);
  EXPECT_EQ(table.entries.size(), 4u);
  EXPECT_EQ(table.programSize, fs::file_size(vorn_test::binPath("vorn")));
  EXPECT_EQ(cabinetFiles(out("second"), 500), (Names{"s2/z.vorn", "two.demo.ini"}));
}

TEST_F(Packer, FailureLeavesNoHalfBuiltExecutable) {
  writeDemo("[part.1]\ntime=0\ndirectory=scenes\nfilename=a.vorn\n");
  // A copy of the program without its shader files beside it fails at the
  // last cabinet, after the demo's three are stored.
  const std::string bare = dir_.path("bare/vorn");
  fs::create_directories(dir_.path("bare"));
  fs::copy_file(vorn_test::binPath("vorn"), bare);
  writeFile(out("existing"), "the user's file");
  vorn_test::ProgramResult result = pack(dir_.path("demo"), out("existing"), "t.demo.ini", bare);
  EXPECT_NE(result.err.find("Failed to add default data to cab"), std::string::npos) << result.err;
  EXPECT_EQ(readFile(out("existing")), "the user's file");
  result = pack(dir_.path("demo"), out("fresh"), "t.demo.ini", bare);
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(treeFiles(dir_.path("out")), Names{"existing"});
}

TEST_F(Packer, OutputThatIsNotANewPathOrAnUnpackedFileIsRefused) {
  writeDemo("[part.1]\ntime=0\ndirectory=scenes\nfilename=a.vorn\n");
  const std::string program = out("vorn");
  fs::copy_file(vorn_test::binPath("vorn"), program);
  ASSERT_EQ(mkfifo(out("fifo").c_str(), 0644), 0);
  fs::create_symlink(demo("scenes/b.vorn"), out("link"));
  fs::create_hard_link(demo("scenes/tex.png"), out("texture-link"));
  const struct {
    std::string output;
    const char* message;
  } cases[] = {
      {out("fifo"), "is not a regular file"},
      {out("link"), "is not a regular file"},
      {dir_.path("out"), "is not a regular file"},
      {demo("t.demo.ini"), "is one of the files packed"},
      {demo("scenes/a.vorn"), "is one of the files packed"},
      {out("texture-link"), "is one of the files packed"},
      {program, "is one of the files packed"},
  };
  const Names before = treeFiles(dir_.path(""));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const vorn_test::ProgramResult result =
        pack(dir_.path("demo"), c.output, "t.demo.ini", program);
    EXPECT_EQ(result.status, 255);
    EXPECT_NE(result.err.find("output " + c.output + " " + c.message), std::string::npos)
        << result.err;
  }
  EXPECT_EQ(treeFiles(dir_.path("")), before);
  EXPECT_TRUE(fs::is_fifo(out("fifo")));
  EXPECT_EQ(fs::read_symlink(out("link")), demo("scenes/b.vorn"));
  EXPECT_EQ(readFile(demo("scenes/b.vorn")), "scene b");
  EXPECT_EQ(readFile(demo("t.demo.ini")), "[part.1]\ntime=0\ndirectory=scenes\nfilename=a.vorn\n");
  EXPECT_EQ(readFile(out("texture-link")), "texture");
  EXPECT_EQ(fs::file_size(program), fs::file_size(vorn_test::binPath("vorn")));
}

TEST_F(Packer, StoppedPackerLeavesNothingBehind) {
  writeDemo("[part.1]\ntime=0\ndirectory=scenes\nfilename=a.vorn\n");
  writeFile(out("existing"), "the user's file");
  const struct {
    int signal;
    bool group;  // to the packer's whole process group, as timeout and kill -9 -PGID send it
    // Its guardian killed first: the signal follows once a new one runs.
    bool guardianFirst;
  } cases[] = {{SIGINT, false, false},  {SIGTERM, false, false}, {SIGHUP, false, false},
               {SIGKILL, false, false}, {SIGKILL, true, false},  {SIGKILL, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.signal) + (c.group ? " to the group" : "") +
                 (c.guardianFirst ? " after its guardian's" : ""));
    vorn_test::ChildProcess packer;
    vorn_test::ChildProcess::Options options{
        dir_.path("demo"),
        {vorn_test::binPath("vorn"), "-demoexe", out("existing"), "t.demo.ini"},
        {},
        dir_.path("packer.err")};
    options.ownGroup = true;
    if (c.guardianFirst) {
      linkScenesOutside();
      options.errHeld = true;
    }
    packer.launch(options);
    ASSERT_TRUE(waitForWorkFile(packer)) << packer.err();
    if (c.guardianFirst) {
      // Once the first link is named, the packer is blocked in naming the
      // second, a step without guarded requests: the guardian is replaced
      // then, not at the next request.
      ASSERT_TRUE(packer.errHolds(kOutsidePathSize));
      ASSERT_TRUE(vorn_test::guardianReplacedAfterKill(packer.pid()));
      ASSERT_TRUE(packer.running());
    }
    if (c.group) {
      packer.signalGroup(c.signal);
    } else {
      packer.signal(c.signal);
    }
    ASSERT_TRUE(packer.waitForExit());
    EXPECT_EQ(packer.status(), -c.signal);
    // After SIGKILL the guardian removes them once the packer is gone: a
    // bound, not a speed test.
    for (int tries = 0; tries < 500 && !workFiles().empty(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(treeFiles(dir_.path("out")), Names{"existing"}) << packer.err();
    EXPECT_EQ(readFile(out("existing")), "the user's file");
  }
}

TEST_F(Packer, PacksAsUsualHoweverItIsStarted) {
  writeDemo("[part.1]\ntime=0\ndirectory=scenes\nfilename=a.vorn\n");
  constexpr char kGuardianMessage[] = "guardian process";
  const struct {
    const char* how;
    void (*prepare)(vorn_test::ChildProcess::Options*);
    // While its work file is there: 0 nothing, SIGHUP to the packer, or
    // SIGKILL to its guardian.
    int signal;
  } cases[] = {
      {"close_range refused, output into a pipe",
       [](vorn_test::ChildProcess::Options* o) {
         o->closeRangeRefused = true;
         o->outPipe = true;
         o->inheritsDescriptor = true;
       },
       0},
      {"standard output closed",
       [](vorn_test::ChildProcess::Options* o) { o->closedStreams = {1}; }, 0},
      {"standard input and output closed",
       [](vorn_test::ChildProcess::Options* o) {
         o->closedStreams = {0, 1};
       },
       0},
      {"under nohup, hung up", [](vorn_test::ChildProcess::Options* o) { o->ignoreHangUp = true; },
       SIGHUP},
      {"guardian killed", [](vorn_test::ChildProcess::Options*) {}, SIGKILL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    fs::remove(out("player"));
    vorn_test::ChildProcess packer;
    vorn_test::ChildProcess::Options options{
        dir_.path("demo"),
        {vorn_test::binPath("vorn"), "-demoexe", out("player"), "t.demo.ini"},
        {},
        dir_.path("packer.err")};
    c.prepare(&options);
    packer.launch(options);
    ASSERT_TRUE(waitForWorkFile(packer)) << packer.err();
    const std::vector<pid_t> guardians = vorn_test::childrenNamed(packer.pid(), "vorn-guardian");
    ASSERT_EQ(guardians.size(), 1u);
    if (c.signal == SIGHUP) packer.signal(SIGHUP);
    if (c.signal == SIGKILL) {
      std::ifstream cmdline("/proc/" + std::to_string(guardians[0]) + "/cmdline");
      std::string name;
      std::getline(cmdline, name, '\0');
      EXPECT_EQ(name, "vorn-guardian");
      kill(guardians[0], SIGKILL);
    }
    if (options.outPipe) {
      // As "vorn -demoexe ... | cat": the pipe ends with the packer.
      EXPECT_TRUE(packer.outputEnds()) << packer.err();
    }
    ASSERT_TRUE(packer.waitForExit());
    EXPECT_GE(packer.status(), 0) << packer.err();  // an exit, not a signal
    EXPECT_TRUE(fs::exists(out("player"))) << packer.err();
    EXPECT_EQ(treeFiles(dir_.path("out")), Names{"player"});
    // The guardian sees the packer's end and ends too.
    EXPECT_TRUE(vorn_test::processEnds(guardians[0]));
    const std::string err = packer.err();
    const size_t told = err.find(kGuardianMessage);
    EXPECT_EQ(told != std::string::npos, c.signal == SIGKILL) << err;
    if (told != std::string::npos) {
      EXPECT_EQ(err.find(kGuardianMessage, told + 1), std::string::npos) << err;  // said once
    }
  }
}

TEST_F(Packer, FoldersAreTakenOnceAndThoseOutsideTheDemoAreNamedOnceAndLeftOut) {
  // Scenes and scenes name one folder. ../outside, the folder of a part and
  // of the music and post effects, lies outside the demo: it is named once,
  // and neither it nor the files the script names in it are packed.
  writeDemo(
      "[setup]\nmusicdirectory=../outside\nshadersdirectory=../outside/\n"
      "[part.1]\ntime=0\ndirectory=scenes\nfilename=a.vorn\n"
      "[part.2]\ntime=10\ndirectory=Scenes\nfilename=b.vorn\n"
      "[part.3]\ntime=20\ndirectory=../outside\nfilename=c.vorn\nmusic=song.mp3\n"
      "[part.4]\ntime=30\ndirectory=./../outside/\nfilename=c.vorn\n");
  writeFile(dir_.path("outside/c.vorn"), "outside");
  writeFile(dir_.path("outside/song.mp3"), "outside");
  writeFile(dir_.path("outside/blur.fx"), "outside");
  const vorn_test::ProgramResult result = pack(dir_.path("demo"), out("player"), "t.demo.ini");
  EXPECT_EQ(result.status, 0) << result.err;
  ASSERT_TRUE(fs::exists(out("player"))) << result.err;
  EXPECT_EQ(
      cabinetFiles(out("player"), 500),
      (Names{"scenes/Mesh.X", "scenes/a.vorn", "scenes/b.vorn", "scenes/tex.png", "t.demo.ini"}));
  EXPECT_TRUE(cabinetFiles(out("player"), 501).empty());
  EXPECT_EQ(occurrences(result.err, "is not packed"), 1u) << result.err;
  EXPECT_EQ(occurrences(result.err, "vnDemoExeBuild: folder " + dir_.path("outside") +
                                        ", named by the script, is not packed: it lies outside "
                                        "the demo's folder " +
                                        dir_.path("demo") + "\n"),
            1u)
      << result.err;
}

TEST_F(Packer, ConverterRunsNeverLookAtTheResources) {
  // A program whose resource table is damaged: one byte of its records flipped.
  const std::string program = out("damaged");
  std::string error;
  ASSERT_TRUE(vnResourceWriteCopy(vorn_test::binPath("vorn"), program,
                                  {{"CAB", 500, std::vector<uint8_t>(64, 'x')}}, &error))
      << error;
  std::string bytes = readFile(program);
  bytes[bytes.size() - kResourceTrailerSize - 5] ^= 1;
  writeFile(program, bytes);
  const vorn_test::ProgramResult result =
      vorn_test::runProgram({program, "-binary", dir_.path("missing.vorn")});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err.find("damaged"), std::string::npos) << result.err;
}

TEST_F(Packer, LinksLeadingOutsideTheDemoArePackedAndNamed) {
  writeDemo("[part.1]\ntime=0\ndirectory=scenes\nfilename=a.vorn\n");
  writeFile(dir_.path("private/key.png"), "private");
  fs::create_symlink(dir_.path("private/key.png"), demo("scenes/key.png"));
  fs::create_symlink("tex.png", demo("scenes/alias.png"));  // stays inside
  const vorn_test::ProgramResult result = pack(dir_.path("demo"), out("player"), "t.demo.ini");
  ASSERT_TRUE(fs::exists(out("player"))) << result.err;
  EXPECT_NE(result.err.find("scenes/key.png leads outside " + dir_.path("demo") + " to " +
                            dir_.path("private/key.png")),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.find("alias.png"), std::string::npos) << result.err;
  const Names packed = cabinetFiles(out("player"), 500);
  EXPECT_NE(std::find(packed.begin(), packed.end(), "scenes/key.png"), packed.end());
  EXPECT_EQ(readFile(dir_.path("unpacked-500/scenes/key.png")), "private");
}

TEST_F(Packer, ScriptsTheProgramWouldNotFindAreRefused) {
  // The packed program plays the first "*.demo.ini" of its data.
  for (const char* name : {"t.ini", "t.demo.ini.bak", "demo.ini"}) {
    SCOPED_TRACE(name);
    writeDemo("[part.1]\ntime=0\ndirectory=scenes\nfilename=a.vorn\n");
    fs::rename(demo("t.demo.ini"), demo(name));
    const vorn_test::ProgramResult result = pack(dir_.path("demo"), out("player"), name);
    EXPECT_EQ(result.status, 255);
    EXPECT_NE(result.err.find("the script " + demo(name) +
                              " cannot be packed: a packed demo plays the script whose name "
                              "ends in \".demo.ini\""),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(treeFiles(dir_.path("out")).empty());
    fs::remove(demo(name));
  }
  writeDemo("[part.1]\ntime=0\ndirectory=scenes\nfilename=a.vorn\n");
  fs::rename(demo("t.demo.ini"), demo("T.DEMO.INI"));
  const vorn_test::ProgramResult result = pack(dir_.path("demo"), out("player"), "T.DEMO.INI");
  EXPECT_EQ(result.status, 0) << result.err;
}

TEST_F(Packer, EveryKindOfFileASceneNamesIsPackedWhateverItsFolderAndExtension) {
  // Nothing here is taken by the folder patterns: only the scene's names lead
  // to these files. The shader names its files as written on Windows ('/'
  // separates words in its annotation).
  sample_demo::Scene scene;
  scene.name = "k.lws";
  scene.objects = {{"m/orb:Layer1", "m/orb.lwo", {}},
                   {"t/land.terrain:Layer1", "t/land.terrain.lwo", {}}};
  sample_demo::Surface skin{
      "skin",
      {sample_demo::SurfaceProp::image("BaseColor_tex_image", "img/rock.img")},
      "fx/glass.hlsl",
      {}};
  scene.meshes = {{"m/orb.lwo", {skin}}};
  sample_demo::Emitter sparks;
  sparks.name = "sparks";
  sparks.generatorSize = {1, 1, 1};
  sparks.image = "fx/spark.pic";
  scene.emitters = {sparks};
  writeDemo("[part.1]\ntime=0\ndirectory=scenes\nfilename=k.vorn\n");
  writeFile(demo("scenes/k.vorn"), scene.bytes());
  writeFile(demo("scenes/m/orb.layer1.x"), vorn_test::cardMesh("skin.dat"));
  vorn_test::writeBmp(demo("scenes/m/skin.dat"), vorn_test::Image(2, 2, {0, 0, 255, 255}));
  writeFile(demo("scenes/t/land.terrain_height.raw"), std::string(257 * 257 * 2, '\0'));
  writeFile(demo("scenes/t/land.terrain_texture.jpg"), "terrain colour");
  writeFile(demo("scenes/img/rock.img"), "surface image");
  writeFile(demo("scenes/fx/glass.hlsl"),
            "// [VORN_BEGIN]\n//texture 0 Color\n//texture 1 fx\\noise.q\n"
            "//texture 2 sky\\sky.png cube\n// [VORN_END]\n");
  writeFile(demo("scenes/fx/noise.q"), "shader texture");
  for (int face = 0; face < 6; ++face) {
    writeFile(demo("scenes/sky/sky0" + std::to_string(face) + ".png"), "cube face");
  }
  writeFile(demo("scenes/fx/spark.pic"), "particle image");
  const vorn_test::ProgramResult result = pack(dir_.path("demo"), out("player"), "t.demo.ini");
  EXPECT_EQ(result.status, 0) << result.err;
  const Names packed = cabinetFiles(out("player"), 500);
  for (const char* name : {"scenes/k.vorn", "scenes/m/orb.layer1.x", "scenes/m/skin.dat",
                           "scenes/t/land.terrain_height.raw", "scenes/t/land.terrain_texture.jpg",
                           "scenes/img/rock.img", "scenes/fx/glass.hlsl", "scenes/fx/noise.q",
                           "scenes/sky/sky00.png", "scenes/sky/sky05.png", "scenes/fx/spark.pic"}) {
    EXPECT_NE(std::find(packed.begin(), packed.end(), name), packed.end()) << name;
  }
  // The terrain's missing detail texture is only tried, and not reported.
  EXPECT_EQ(result.err.find("land.terrain_details.jpg"), std::string::npos) << result.err;
}

TEST_F(Packer, FilesTheDemoNamesThatCannotBePackedAreNamed) {
  // A mesh that is missing, one outside the demo's folder, a texture a mesh
  // names that is missing, and a music file that is missing: the rest packs.
  writeDemo(
      "[setup]\nmusicdirectory=music\n"
      "[part.1]\ntime=0\ndirectory=scenes\nfilename=gone.vorn\nmusic=lost.ogg\n"
      "[part.2]\ntime=10\ndirectory=scenes\nfilename=away.vorn\n"
      "[part.3]\ntime=20\ndirectory=scenes\nfilename=tex.vorn\n");
  writeFile(demo("scenes/gone.vorn"), vorn_test::backdropScene({1, 0, 0}, 1, "m/gone"));
  writeFile(demo("scenes/away.vorn"), vorn_test::backdropScene({1, 0, 0}, 1, "../../away/o"));
  writeFile(dir_.path("away/o.layer1.x"), vorn_test::cardMesh());
  writeFile(demo("scenes/tex.vorn"), vorn_test::backdropScene({1, 0, 0}, 1, "m/card"));
  writeFile(demo("scenes/m/card.layer1.x"), vorn_test::cardMesh("lost.tga"));
  const vorn_test::ProgramResult result = pack(dir_.path("demo"), out("player"), "t.demo.ini");
  EXPECT_EQ(result.status, 0) << result.err;
  for (const std::string& named :
       {demo("scenes/m/gone.layer1.x") + ", named by scenes/gone.vorn, is not packed: no such file",
        dir_.path("away/o.layer1.x") +
            ", named by scenes/away.vorn, is not packed: it lies "
            "outside the demo's folder " +
            dir_.path("demo"),
        std::string("Could not open file of texture: lost.tga"),
        demo("music/lost.ogg") + ", named by the script, is not packed: no such file"}) {
    EXPECT_NE(result.err.find(named), std::string::npos) << named << "\n" << result.err;
  }
  const Names packed = cabinetFiles(out("player"), 500);
  EXPECT_NE(std::find(packed.begin(), packed.end(), "scenes/m/card.layer1.x"), packed.end());
}

// A PNG whose header declares the size while the file holds only its first
// two rows: a small file claiming more pixels than 32-bit sizes count.
std::string claimingPng(uint32_t width, uint32_t height, uint8_t colourType, uint32_t pixelBytes) {
  auto bigEndian = [](uint32_t value) {
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
  };
  auto chunk = [&](const char* type, const std::string& data) {
    const std::string body = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size());
    return bigEndian(static_cast<uint32_t>(data.size())) + body +
           bigEndian(static_cast<uint32_t>(crc));
  };
  // Depth 8, deflate, no filter method or interlacing beyond the default.
  const std::string header =
      bigEndian(width) + bigEndian(height) + std::string{8, static_cast<char>(colourType), 0, 0, 0};
  // Each row: filter type 0, then its pixels, all zero.
  const std::string rows(2 * (1 + static_cast<size_t>(width) * pixelBytes), '\0');
  std::string packed(compressBound(rows.size()), '\0');
  uLongf packedSize = packed.size();
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
           reinterpret_cast<const Bytef*>(rows.data()), rows.size());
  packed.resize(packedSize);
  return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", packed) + chunk("IEND", "");
}

TEST_F(Packer, MeshTexturesArePackedWithoutDecodingThem) {
  // Each mesh names a PNG whose width times height times pixel size is 2^32
  // bytes or more; the packer only needs their names.
  constexpr uint8_t kRgb = 2;
  constexpr uint8_t kRgba = 6;
  const struct {
    const char* name;
    uint32_t width;
    uint32_t height;
    uint8_t colourType;
    uint32_t pixelBytes;
  } images[] = {{"wide", 65536, 16384, kRgba, 4},
                {"square", 32768, 32768, kRgba, 4},
                {"huge", 65536, 65536, kRgb, 3}};
  std::string script;
  int part = 0;
  for (const auto& image : images) {
    const std::string name = image.name;
    writeFile(demo("scenes/" + name + ".vorn"), vorn_test::backdropScene({1, 0, 0}, 1, name));
    writeFile(demo("scenes/" + name + ".layer1.x"), vorn_test::cardMesh("img/" + name + ".png"));
    writeFile(demo("scenes/img/" + name + ".png"),
              claimingPng(image.width, image.height, image.colourType, image.pixelBytes));
    ASSERT_LT(fs::file_size(demo("scenes/img/" + name + ".png")), 4096u);
    ++part;
    script += "[part." + std::to_string(part) + "]\ntime=" + std::to_string(part * 10) +
              "\ndirectory=scenes\nfilename=" + name + ".vorn\n";
  }
  writeDemo(script);
  const vorn_test::ProgramResult result = pack(dir_.path("demo"), out("player"), "t.demo.ini");
  ASSERT_EQ(result.status, 0) << result.err;
  const Names packed = cabinetFiles(out("player"), 500);
  for (const auto& image : images) {
    const std::string name = std::string("scenes/img/") + image.name + ".png";
    EXPECT_NE(std::find(packed.begin(), packed.end(), name), packed.end()) << name;
  }
}

TEST_F(Packer, ALinkedSceneFolderPacksUnderItsNameAndWhatIsLackingIsNamedOnce) {
  // scenes is a link to a folder outside the demo's. Its files pack under
  // scenes/, a texture found beside its mesh among them. Two scenes name one
  // missing mesh, and a mesh names a texture through ".." that lies beside
  // the linked folder, where the packed demo cannot look: each of the two is
  // named once and is absent from the packed demo.
  writeFile(demo("t.demo.ini"),
            "[part.1]\ntime=0\ndirectory=scenes\nfilename=one.vorn\n"
            "[part.2]\ntime=10\ndirectory=scenes\nfilename=two.vorn\n"
            "[part.3]\ntime=20\ndirectory=scenes\nfilename=three.vorn\n"
            "[part.4]\ntime=30\ndirectory=scenes\nfilename=four.vorn\n");
  writeFile(demo("loading.png"), "loading image");
  const std::string linked = dir_.path("elsewhere/linked");
  fs::create_directories(linked);
  fs::create_directory_symlink(linked, demo("scenes"));
  writeFile(linked + "/one.vorn", vorn_test::backdropScene({1, 0, 0}, 1, "m/card"));
  writeFile(linked + "/two.vorn", vorn_test::backdropScene({1, 0, 0}, 1, "m/gone"));
  writeFile(linked + "/three.vorn", vorn_test::backdropScene({1, 0, 0}, 1, "m/gone"));
  writeFile(linked + "/four.vorn", vorn_test::backdropScene({1, 0, 0}, 1, "m/tile"));
  writeFile(linked + "/m/card.layer1.x", vorn_test::cardMesh("../shared/skin.tga"));
  writeFile(linked + "/m/tile.layer1.x", vorn_test::cardMesh("tile.tga"));
  vorn_test::writeTga(linked + "/m/tile.tga", vorn_test::Image(2, 2, {0, 0, 255, 255}));
  fs::create_directories(dir_.path("elsewhere/shared"));
  vorn_test::writeTga(dir_.path("elsewhere/shared/skin.tga"),
                      vorn_test::Image(2, 2, {0, 255, 0, 255}));
  const vorn_test::ProgramResult result = pack(dir_.path("demo"), out("player"), "t.demo.ini");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(cabinetFiles(out("player"), 500),
            (Names{"scenes/four.vorn", "scenes/m/card.layer1.x", "scenes/m/tile.layer1.x",
                   "scenes/m/tile.tga", "scenes/one.vorn", "scenes/three.vorn", "scenes/two.vorn",
                   "t.demo.ini"}));
  auto count = [&](const std::string& text) { return occurrences(result.err, text); };
  EXPECT_EQ(count("is not packed"), 2u) << result.err;
  EXPECT_EQ(count(demo("scenes/m/gone.layer1.x") +
                  ", named by scenes/two.vorn, is not packed: no such file"),
            1u)
      << result.err;
  EXPECT_EQ(count(dir_.path("elsewhere/shared/skin.tga") +
                  ", named by scenes/one.vorn, is not packed: the packed demo looks for it as "
                  "shared/skin.tga"),
            1u)
      << result.err;
  // The link is named once, not each file through it.
  EXPECT_EQ(count("leads outside"), 1u) << result.err;
  EXPECT_EQ(count("scenes leads outside " + dir_.path("demo") + " to " + linked + "; packed"), 1u)
      << result.err;
}

TEST_F(Packer, ADemoInTheLongestFolderPacksAndOneInALongerFolderIsRefused) {
  // The folder a scene loads from (the script's, or one below it) is the
  // longest that plays, or one more.
  for (const vorn_test::SceneFolderCase& c : vorn_test::kSceneFolderCases) {
    SCOPED_TRACE(std::to_string(c.sceneFolder) + " " + c.below);
    const std::string folder = vorn_test::folderOfLength(dir_.path("long"), c.scriptFolder());
    const std::string inside = c.below.empty() ? "" : c.below + "/";
    writeFile(folder + "/long.demo.ini",
              "[part.1]\ntime=0\n" + c.directoryKey() + "filename=card.vorn\n");
    writeFile(folder + "/loading.png", "loading image");
    writeFile(folder + "/" + inside + "card.vorn",
              vorn_test::backdropScene({1, 0, 0}, 1, "m/card"));
    writeFile(folder + "/" + inside + "m/card.layer1.x", vorn_test::cardMesh("tex.tga"));
    vorn_test::writeTga(folder + "/" + inside + "m/tex.tga",
                        vorn_test::Image(2, 2, {0, 0, 255, 255}));
    const vorn_test::ProgramResult result =
        pack(dir_.path(""), out("player"), folder + "/long.demo.ini");
    if (c.sceneFolder == vorn_test::kLongestFolder) {
      EXPECT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(result.err.find("not packed"), std::string::npos) << result.err;
      const Names packed = cabinetFiles(out("player"), 500);
      for (const std::string& name : {inside + "card.vorn", inside + "m/card.layer1.x",
                                      inside + "m/tex.tga", std::string("long.demo.ini")}) {
        EXPECT_NE(std::find(packed.begin(), packed.end(), name), packed.end()) << name;
      }
      fs::remove(out("player"));
    } else {
      EXPECT_EQ(result.status, 255);
      // The folder is named as far as the message's length allows.
      const std::string named =
          c.below.empty() ? "folder longer than 2047 characters: " + folder.substr(0, 500)
                          : "folder 'scenes' of scene card.vorn longer than 2047 characters: " +
                                (folder + "/scenes").substr(0, 500);
      EXPECT_NE(result.err.find(named), std::string::npos) << result.err;
      EXPECT_TRUE(treeFiles(dir_.path("out")).empty());
    }
  }
}

TEST_F(Packer, ScriptThatDoesNotLoad) {
  const vorn_test::ProgramResult result = pack(dir_.path("out"), "player", "missing.demo.ini");
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(result.err.find("Failed to load ini file missing.demo.ini"), std::string::npos)
      << result.err;
  EXPECT_TRUE(treeFiles(dir_.path("out")).empty());
}

}  // namespace
