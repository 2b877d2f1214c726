// The DirectX mesh loader on files cut short or lying about their lengths,
// and on a second texture-coordinate list shorter than the vertex list.
#include <gtest/gtest.h>
#include <irrlicht.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "x_file_writer.h"

using namespace irr;
using vorn_test::XBinaryWriter;

namespace {

// Each is matched as a substring of a recorded log line. The first is what a complete file that
// simply runs out yields; the other two come from data cut short or from a length or count that
// overruns it.
const char kEndWarning[] = "VORN Object: getNextToken reached end!!";
const char kEndsEarly[] = "Binary x file data ends early.";
const char kCountPastEnd[] = "Count in binary x file runs past the end of the data";

// Collects the engine's log lines and keeps them off the console.
class LogRecorder : public IEventReceiver {
 public:
  // Only log-text events are stored; returning false for every other kind leaves them to the
  // device's usual handling.
  bool OnEvent(const SEvent& event) override {
    if (event.EventType != EET_LOG_TEXT_EVENT) return false;
    lines.push_back(event.LogEvent.Text);
    return true;
  }
  // Lines that tell of the data ending where more was expected.
  int endings() const { return count(kEndWarning) + count(kEndsEarly) + count(kCountPastEnd); }
  // A line counts once however often the text occurs in it. The text may sit anywhere in the line,
  // so anything the engine puts around a message doesn't matter.
  int count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }
  // Emptied by load before each getMesh, so every count covers only the most recent load.
  std::vector<std::string> lines;
};

class XLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    // The null driver needs no window, so the loader runs headless.
    device_ = createDevice(video::EDT_NULL, core::dimension2du(64, 64));
    ASSERT_NE(device_, nullptr);
    // Installed before any load so that every line the loader logs reaches log_.
    device_->setEventReceiver(&log_);
  }
  void TearDown() override {
    // device_ stays null when SetUp's assertion failed, and gtest still runs TearDown.
    if (device_) device_->drop();
  }

  // Writes the data to a file of its own and loads it as a fresh mesh.
  scene::IAnimatedMesh* load(const char* data, size_t size) {
    // named by process too: the plain and sanitizer builds run side by side
    const std::string path = ::testing::TempDir() + "vorn_x_loader_" + std::to_string(getpid()) +
                             "_" + std::to_string(files_++) + ".x";
    // The counter gives every load its own path, so the scene manager never answers from a mesh it
    // already holds under an earlier name.
    vorn_test::writeFile(path, data, size);
    log_.lines.clear();
    scene::IAnimatedMesh* mesh = device_->getSceneManager()->getMesh(path.c_str());
    // The file is removed as soon as getMesh returns, since the mesh is already in memory; this
    // keeps the cut loops from filling the temp folder.
    std::remove(path.c_str());
    return mesh;
  }
  scene::IAnimatedMesh* load(const std::vector<char>& data) {
    return load(data.data(), data.size());
  }

  // Loads text data and keeps the loader's debug-level log lines.
  scene::IAnimatedMesh* loadLogging(const std::string& text, std::vector<std::string>* logged) {
    // Raised to debug so lines below the default level are recorded too; it stays raised for the
    // rest of this test's device.
    device_->getLogger()->setLogLevel(ELL_DEBUG);
    log_.lines.clear();
    scene::IAnimatedMesh* mesh = load(text.data(), text.size());
    *logged = log_.lines;
    return mesh;
  }

  IrrlichtDevice* device_ = nullptr;
  LogRecorder log_;
  // Counter behind the unique file names; it starts at zero in each fixture instance, and the
  // process id in the path keeps concurrent runs apart.
  int files_ = 0;
};

// Sums vertices over every buffer of frame 0; for XBinaryWriter::mesh(6) the tests expect six.
u32 vertexCount(scene::IAnimatedMesh* mesh) {
  u32 n = 0;
  for (u32 i = 0; i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
    n += mesh->getMesh(0)->getMeshBuffer(i)->getVertexCount();
  return n;
}

// One complete six-vertex mesh (two triangles) followed by the end of the data must give the end
// warning exactly once and no early-end message.
TEST_F(XLoader, BinaryEndAfterCompleteObjectEndsTheWalk) {
  XBinaryWriter file;
  file.mesh(6);
  scene::IAnimatedMesh* mesh = load(file.bytes());
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(vertexCount(mesh), 6u);
  EXPECT_EQ(log_.count(kEndWarning), 1);
  EXPECT_EQ(log_.count(kEndsEarly), 0);
}

TEST_F(XLoader, BinaryCutAnywhereInASecondObjectKeepsTheFirst) {
  XBinaryWriter first;
  first.mesh(6);
  XBinaryWriter both;
  both.mesh(6).mesh(3);
  // both starts with the same bytes as first. So cuts from first.size() to one short of
  // both.size() cover every stopping point in the second mesh, from none of it to all but its last
  // byte, and the first mesh must survive each one.
  for (size_t cut = first.size(); cut < both.size(); ++cut) {
    scene::IAnimatedMesh* mesh = load(both.bytes().data(), cut);
    ASSERT_NE(mesh, nullptr) << "cut at " << cut;
    ASSERT_GE(mesh->getMesh(0)->getMeshBufferCount(), 1u) << "cut at " << cut;
    EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getVertexCount(), 6u) << "cut at " << cut;
    EXPECT_GE(log_.endings(), 1) << "cut at " << cut;
  }
}

TEST_F(XLoader, BinaryCutInsideTheOnlyObjectStopsAtTheEnd) {
  XBinaryWriter file;
  file.mesh(6);
  // From 16, just past the header, to one byte short of the whole file. The load result is
  // ignored; only an end message is required, whether or not a mesh comes out.
  for (size_t cut = 16; cut < file.size(); ++cut) {
    load(file.bytes().data(), cut);
    EXPECT_GE(log_.endings(), 1) << "cut at " << cut;
  }
}

TEST_F(XLoader, BinaryLengthsAndCountsPastTheEndStopTheLoad) {
  // Scaled by four bytes each, 0x3fffffff integers and 0x20000000 floats come to 0xfffffffc and
  // 0x80000000 bytes, far past the few bytes that follow. The last case declares three floats but
  // supplies two dwords and a trailing word.
  const struct {
    const char* what;
    XBinaryWriter file;
    const char* warning;
  } cases[] = {
      {"name longer than the file", XBinaryWriter().word(1).dword(0xfffffff0u).dword(0),
       kEndsEarly},
      {"string longer than the file", XBinaryWriter().name("Foo").open().word(2).dword(0x7fffffffu),
       kEndsEarly},
      {"integer list longer than the file",
       XBinaryWriter().name("Foo").open().word(6).dword(0x3fffffffu), kEndsEarly},
      {"float list longer than the file",
       XBinaryWriter().name("Foo").open().word(7).dword(0x20000000u), kEndsEarly},
      {"vertex count past the end",
       XBinaryWriter().name("Mesh").open().ints({0x7fffffffu}).floats({1, 2, 3}), kCountPastEnd},
      {"face count past the end",
       XBinaryWriter().name("Mesh").open().ints({1}).floats({1, 2, 3}).ints(
           {0x40000000u, 3, 0, 0, 0}),
       kCountPastEnd},
      {"float list shorter than its count",
       XBinaryWriter().name("Mesh").open().ints({1}).word(7).dword(3).dword(0).dword(0).word(0),
       kEndsEarly},
  };
  // Only the warning matters here; any mesh that loads is not examined.
  for (const auto& c : cases) {
    load(c.file.bytes());
    EXPECT_GE(log_.count(c.warning), 1) << c.what;
  }
}

// A text mesh of ten vertices in four triangles; the second coordinates come
// from FVF data that holds only the first eight.
std::string tenVertexMesh(bool secondList) {
  // Vertex i sits at x = i, and the fourth face (9,0,1) wraps around. The first coordinates are u
  // = 0.i and v = 0.5; for example, vertex 3 gets (0.3, 0.5).
  std::string text = "xof 0303txt 0032\nMesh {\n10;\n";
  for (int i = 0; i < 10; ++i) text += std::to_string(i) + ".0;0.0;0.0;" + (i < 9 ? ",\n" : ";\n");
  text += "4;\n3;0,1,2;,\n3;3,4,5;,\n3;6,7,8;,\n3;9,0,1;;\n";
  text += "MeshTextureCoords {\n10;\n";
  for (int i = 0; i < 10; ++i) text += "0." + std::to_string(i) + ";0.5;" + (i < 9 ? ",\n" : ";\n");
  text += "}\n";
  if (secondList) {
    // 16 values, two floats for each of the first eight vertices, written as the decimal of their
    // bit patterns. Vertex i gets (i + 1, -1); for example, vertex 0 gets (1, -1).
    text += "FVFData {\n258;\n16;\n";
    for (int i = 0; i < 8; ++i) {
      const float uv[2] = {float(i + 1), -1.f};
      for (int k = 0; k < 2; ++k) {
        uint32_t bits;
        std::memcpy(&bits, &uv[k], 4);
        // Commas go between values; a semicolon and newline follow the sixteenth.
        text += std::to_string(bits) + (i == 7 && k == 1 ? ";\n" : ",");
      }
    }
    text += "}\n";
  }
  // The final brace closes Mesh, so both coordinate lists are nested inside it.
  return text + "}\n";
}

TEST_F(XLoader, ShortSecondCoordinateListFallsBackToTheFirst) {
  std::vector<std::string> logged;
  ::testing::internal::CaptureStdout();
  scene::IAnimatedMesh* mesh = loadLogging(tenVertexMesh(true), &logged);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
  scene::IMeshBuffer* buffer = mesh->getMesh(0)->getMeshBuffer(0);
  // The FVF list makes the loader build two-coordinate vertices.
  ASSERT_EQ(buffer->getVertexType(), video::EVT_2TCOORDS);
  ASSERT_EQ(buffer->getVertexCount(), 10u);
  const video::S3DVertex2TCoords* vertices =
      static_cast<const video::S3DVertex2TCoords*>(buffer->getVertices());
  for (u32 i = 0; i < 10; ++i) {
    // Vertices 8 and 9 have no FVF entry and must carry their first coordinates as their second.
    const core::vector2df expected =
        i < 8 ? core::vector2df(f32(i + 1), -1.f) : vertices[i].TCoords;
    EXPECT_EQ(vertices[i].TCoords2, expected) << i;
    // Checks that the first list is untouched: 0.1 * i from the text's "0.i".
    EXPECT_FLOAT_EQ(vertices[i].TCoords.X, 0.1f * i) << i;
  }
  // The note goes to standard output, one line per vertex, whatever the
  // engine's log level; the log itself does not carry it.
  EXPECT_EQ(printed,
            "Avoid crash due to tcoords2 handling vertice 8\n"
            "Avoid crash due to tcoords2 handling vertice 9\n");
  // Even at debug level, the recorded log holds none of the notes.
  for (const std::string& line : logged)
    EXPECT_EQ(line.find("Avoid crash"), std::string::npos) << line;
}

TEST_F(XLoader, MeshWithoutSecondListStaysStandard) {
  std::vector<std::string> logged;
  ::testing::internal::CaptureStdout();
  scene::IAnimatedMesh* mesh = loadLogging(tenVertexMesh(false), &logged);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_NE(mesh, nullptr);
  scene::IMeshBuffer* buffer = mesh->getMesh(0)->getMeshBuffer(0);
  // Without FVFData the buffer keeps the one-coordinate vertex type and nothing is printed.
  EXPECT_EQ(buffer->getVertexType(), video::EVT_STANDARD);
  EXPECT_EQ(buffer->getVertexCount(), 10u);
  EXPECT_EQ(printed, "");
}

}  // namespace
