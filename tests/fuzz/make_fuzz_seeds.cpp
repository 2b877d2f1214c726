// Writes the fuzz targets' seed corpora with the test-side writers: small,
// valid inputs that reach every part of each reader.
//   make_fuzz_seeds <corpus folder>   (tests/fuzz/corpus)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cabinet.h"
#include "exe_resources.h"
#include "image_writer.h"
#include "tar_writer.h"
#include "vorn_writer.h"
#include "x_file_writer.h"

namespace fs = std::filesystem;
using vorn_test::Run;
using vorn_test::TarWriter;
using vorn_test::VornWriter;
using vorn_test::XBinaryWriter;

namespace {

// Creates the folder and its parents on every call and truncates the file, so running again
// overwrites seeds instead of appending to them.
void save(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
}

// Transform channels for one item, grouped under "Vorn.World:" plus its name. By run length, each
// channel holds five entries (2 + 3, 5 and 5), matching the scene's frames 1 to 5.
void transformGroup(VornWriter& w, const std::string& item) {
  w.open("CGRP").name("Vorn.World:" + item);
  w.chan("Position.X", 2, {Run::hold(2, 1.5f), Run::list({2, 3, 4})});
  w.chan("Rotation.H", 2, {Run::list({0, 0.5f, 1, 1.5f, 2})});
  w.chan("Scale.Y", 2, {Run::hold(5, 2)});
  w.close();
}

// A scene with an item of every kind, bound channels for each, a shader
// surface with parameters, two cameras and a camera selector.
std::string everyTableScene() {
  VornWriter w;
  // SCEN carries the frame range, the frame rate and the renderCamera channel. The close after
  // renderCamera ends it, and the chunks that follow are written after it.
  w.open("SCEN").name("seed.lws").fnam("scenes\\seed.lws");
  w.open("PRPS").propInt("frameStart", 1).propInt("frameEnd", 5);
  w.propFloat("framesPerSecond", 25).propInt("renderOpts", 1).close();
  w.chan("renderCamera", 2, {Run::hold(5, 0)}).close();
  // Backdrop colours given as zenith, sky, ground and nadir vectors.
  w.open("BKDR").open("PRPS").propVec3("zenith", 0, 0.25f, 0.5f).propVec3("sky", 0, 0, 1);
  w.propVec3("ground", 0.2f, 0.1f, 0).propVec3("nadir", 0, 0, 0).close().close();
  w.open("PROC").open("PRPS").propInt("GlowEffect", 1).propFloat("ColorSaturation", 1);
  w.close().close();
  // Two objects: one with properties, one with only a name and a file.
  w.open("OBJE").name("ball:Layer1").fnam("ball.lwo");
  w.open("PRPS").propInt("numPoints", 8).propInt("shadowOpts", 2).close().close();
  w.open("OBJE").name("ground.terrain:Layer2").fnam("ground.terrain.lwo").close();
  // Emitter properties mix a string, a vector, floats, a float pair and ints.
  w.open("FXEM").name("Emitter").open("PRPS").propString("HyperVoxelImage", "spark.png");
  w.propVec3("Velocity", 0, 1, 0).propFloat("BirthRate", 30).propFloat2("LifeTime", 60, 0);
  w.propInt("Fixed", 1).propInt("StartFrame", 2).close().close();
  // Two lights with different type values; the first also has a colour, cone angles and an
  // intensity.
  w.open("LIGH").name("Light").open("PRPS").propInt("type", 2).propVec3("rawColor", 1, 0.5f, 0);
  w.propFloat2("coneAngles", 0.5f, 0.1f).propFloat("intensity", 1.5f).close().close();
  w.open("LIGH").name("Sun").open("PRPS").propInt("type", 0).close().close();
  // Two cameras, the second bare, so the selector below has more than one to choose from.
  w.open("CAME").name("Camera").open("PRPS").propInt2("resolution", 640, 480);
  w.propFloat2("fovAngles", 0.8f, 0.6f).propInt("flags", 1).close().close();
  w.open("CAME").name("Camera2").close();
  // SOBJ holds the surface Skin with colour, specularity, texture image and sidedness. The closes
  // across these lines end PRPS, SURF and then SOBJ.
  w.open("SOBJ").name("ball.lwo").fnam("ball.lwo").open("SURF").name("Skin");
  w.open("PRPS").propVec3("BaseColor", 0.75f, 0.5f, 0.25f).propFloat("Specularity", 0.5f);
  w.propString("BaseColor_tex_image", "skin.png").propInt("Sidedness", 1).close().close();
  w.close();

  // The MC group holds the CameraSelector channel with five listed values.
  w.open("CGRP").name("MC");
  w.chan("CameraSelector", 2, {Run::list({0, 0, 1, 1, 2})});
  w.close();
  // The Global group holds scene-wide glow and ambient colour channels.
  w.open("CGRP").name("Global");
  w.chan("GlowIntensity", 2, {Run::hold(5, 0.5f)});
  w.chan("AmbientColor.R", 2, {Run::list({0, 0.25f, 0.5f})});
  w.close();
  // The five names match items named above, giving transform channels to the ball, both lights,
  // the first camera and the emitter; the terrain object and Camera2 get none.
  for (const char* item : {"ball:Layer1", "Light", "Sun", "Camera", "Emitter"}) {
    transformGroup(w, item);
  }
  // Channels beyond transforms for the light and the camera.
  w.open("CGRP").name("Light");
  w.chan("Intensity", 2, {Run::list({1, 2, 3, 4, 5})}).chan("ConeAngle", 2, {Run::hold(5, 0.4f)});
  w.close();
  w.open("CGRP").name("Camera").chan("ZoomFactor", 2, {Run::hold(5, 3.2f)}).close();
  // Surfaces, ball.lwo and Skin repeat the names given to SOBJ and SURF above; Nodes then holds
  // the shader groups.
  w.open("CGRP").name("Surfaces").open("CGRP").name("ball.lwo").open("CGRP").name("Skin");
  w.chan("Color.R", 2, {Run::list({0, 0.5f, 1})}).chan("Glossiness", 2, {Run::hold(5, 0.4f)});
  w.open("CGRP").name("Nodes");
  // One group each for the shader file, its vertex and pixel functions, and a parameter whose
  // Scalar channel holds 8.
  w.open("CGRP").name("Shader:bump.hlsl").close();
  w.open("CGRP").name("ShaderVertexFunction:vs_main").close();
  w.open("CGRP").name("ShaderPixelFunction:ps_main").close();
  w.open("CGRP").name("ShaderParam:shininess").chan("Scalar", 2, {Run::hold(5, 8)}).close();
  // Closes Nodes, Skin, ball.lwo and Surfaces, leaving every open in this function matched by a
  // close.
  w.close().close().close().close();
  return w.bytes();
}

// The smallest scene, a SCEN with frames 0 to 0. It is reused inside the tar and cabinet seeds.
std::string smallScene() {
  VornWriter w;
  w.open("SCEN").name("small.lws").open("PRPS").propInt("frameStart", 0).propInt("frameEnd", 0);
  w.close().close();
  return w.bytes();
}

// Text mesh with a frame hierarchy, a material with a texture, normals, two
// texture coordinate lists and an animation.
const char kTextMesh[] =
    "xof 0303txt 0032\n"
    "Material skin { 1.0;0.5;0.25;1.0;; 8.0; 1.0;1.0;1.0;; 0.0;0.0;0.0;; "
    "TextureFilename { \"skin.png\"; } }\n"
    "Frame Root { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n"
    " Frame Arm { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,1,0,1;; }\n"
    "  Mesh ArmMesh { 4; -1;0;0;, 1;0;0;, 1;1;0;, -1;1;0;;\n"
    "   2; 3;0,1,2;, 3;0,2,3;;\n"
    "   MeshNormals { 1; 0;0;-1;; 2; 3;0,0,0;, 3;0,0,0;; }\n"
    "   MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }\n"
    "   FVFData { 258; 3; 0, 0, 0; }\n"
    "   MeshMaterialList { 1; 2; 0, 0;; { skin } }\n"
    "  }\n"
    " }\n"
    "}\n"
    "AnimationSet Swing { Animation { { Arm }\n"
    "  AnimationKey { 0; 2; 0;4;1,0,0,0;;, 30;4;0.7,0,0,0.7;;; }\n"
    "  AnimationKey { 2; 2; 0;3;0,1,0;;, 30;3;0,2,0;;; }\n"
    " } }\n";

// An annotated shader file with every kind of annotation line and
// preprocessor markers; the first byte of a seed picks the define list.
const char kShaderFile[] =
    "// [VORN_BEGIN]\n"
    "//function vertexMain : VS\n"
    "//function pixelMain : PS\n"
    "//config baseMaterial : transparent_add_color\n"
    "//config tangents\n"
    "//texture 0 color.png\n"
    "//texture 4 sky.png CUBE\n"
    "//float4x4 WVP : WorldViewProjection;\n"
    "//float fSpecular : Surface_Specularity; pixel\n"
    "//float2 SpotlightAngles : 0.8,0.7; pixel\n"
    "//floatN w : 1,2,3,4,5,6,7\n"
    "//VORN_PP:D:LIGHTS://float3 LightPos : LightPos0; both\n"
    "//VORN_PP:U:BUMP://float k : 2; vertex\n"
    "// [VORN_END]\n"
    "float4x4 WVP;\n"
    "float4 VS(float4 p : POSITION) : POSITION { return mul(p, WVP); }\n"
    "float4 PS() : COLOR { return 1; }\n";

// A program file with a resource table whose first entry is a cabinet of
// two files, one in a sub-folder.
std::string packedProgram(const fs::path& scratch) {
  // Lays out a demo folder holding the ini and a scene in a sub-folder, which the cabinet names
  // with a forward slash.
  fs::create_directories(scratch / "demo" / "scenes");
  std::ofstream(scratch / "demo" / "demo.demo.ini") << "[demo]\nparts=1\n";
  std::ofstream(scratch / "demo" / "scenes" / "a.vorn", std::ios::binary) << smallScene();
  // 64 bytes of 0x7f form the program file the resources are appended to.
  std::ofstream(scratch / "program", std::ios::binary) << std::string(64, '\x7f');
  std::vector<uint8_t> cabinet;
  std::string error;
  // The cabinet is built first, then a copy of the program with it as the only resource, so it is
  // the first entry the fuzz target reads. Either failure prints the error and exits with status
  // 1.
  if (!vnCabinetWrite((scratch / "demo").string(), {"demo.demo.ini", "scenes/a.vorn"}, &cabinet,
                      &error) ||
      !vnResourceWriteCopy((scratch / "program").string(), (scratch / "packed").string(),
                           {{"CAB", 500, cabinet}}, &error)) {
    std::fprintf(stderr, "make_fuzz_seeds: %s\n", error.c_str());
    std::exit(1);
  }
  // Reads the whole packed file back as one string, resource table included.
  std::ifstream in(scratch / "packed", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A small image in each format the image writers make, as the image loader
// target takes it: the byte that picks the extension, then the file.
void imageSeeds(const fs::path& folder, const fs::path& scratch) {
  // A three by two image in one colour with one pixel set to another, so the encoded pixels are
  // not all alike.
  vorn_test::Image image(3, 2, {200, 40, 10, 255});
  image.set(1, 1, {0, 0, 255, 128});
  const struct {
    const char* extension;
    char pick;  // the extension's place in the target's list
  } formats[] = {{"bmp", 0}, {"tga", 1}, {"jpg", 12}, {"png", 13}};
  fs::create_directories(scratch);
  // Each image goes through the format's writer into scratch, is read back and is saved behind its
  // pick byte. The indices match kExtensions in the image loader target: bmp 0, tga 1, jpg 12, png
  // 13.
  for (const auto& format : formats) {
    const fs::path file = scratch / (std::string("seed.") + format.extension);
    // A failed write prints the path and exits with status 1.
    if (!vorn_test::writeImage(file.string(), image)) {
      std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", file.c_str());
      std::exit(1);
    }
    std::ifstream in(file, std::ios::binary);
    // char + std::string puts the pick byte first.
    save(folder, std::string("valid.") + format.extension,
         format.pick + std::string(std::istreambuf_iterator<char>(in), {}));
  }
  // Written here by hand: pick byte 3 selects ppm, followed by a plain P3 image of two pixels, red
  // and blue.
  save(folder, "valid.ppm", std::string(1, 3) + "P3\n2 1\n255\n255 0 0  0 0 255\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Takes exactly one argument, the corpus root; each target gets a sub-folder named after it.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 1;
  }
  const fs::path root = argv[1];
  // Both scene readers share the same two seeds.
  for (const char* target : {"scene_file_fuzz", "chunk_walker_fuzz"}) {
    save(root / target, "every-table.vorn", everyTableScene());
    save(root / target, "small.vorn", smallScene());
  }
  // Covers spaced and unspaced "=", an inline ";" comment, a blank line, a quoted value, a hex
  // value and a "#" comment line.
  save(root / "ini_fuzz", "demo.ini",
       "[demo]\nparts = 2\nmusic=tune.ogg ; comment\n\n[part.1]\ntime=0\nscene = a.vorn\n"
       "extra.1 = \"over lay.vorn\"\nfade.1=1000,500,0x000000\n# note\n[part.2]\ntime = 0x3e8\n");
  // Adds a section name with a colon and a value continued onto the next line by a trailing
  // backslash.
  save(root / "ini_fuzz", "setup.ini",
       "[setup]\nwidth=640\nheight=480\nbits=32\nfullscreen=0\nvsync=1\n[setup:vsync]\n"
       "key = 'quoted' \\\n continued\n");
  // A directory entry, a nested member, an empty member, and a member over 512 bytes with mixed
  // line endings, so the reader crosses tar blocks.
  save(root / "tar_fuzz", "pack.tar",
       TarWriter()
           .directory("scenes/")
           .member("scenes/a.vorn", smallScene())
           .member("demo.ini", "[demo]\nparts=1\n")
           .member("empty", "")
           .member("lines.txt", std::string("one\ntwo\r\nthree") + std::string(600, 'x'))
           .end()
           .bytes());
  // The size field says 5000 (in octal) while only three bytes follow, so the member is cut short.
  save(root / "tar_fuzz", "cut.tar",
       TarWriter().memberWithSizeField("cut", TarWriter::octal(5000), "abc").bytes());
  // The same six-vertex binary mesh the loader tests use.
  const std::vector<char> binary = XBinaryWriter().mesh(6).bytes();
  save(root / "x_mesh_fuzz", "binary.x", std::string(binary.begin(), binary.end()));
  save(root / "x_mesh_fuzz", "text.x", kTextMesh);
  // The first byte, "0", "1" or "2", picks the define list; the shader text follows.
  for (char defines : {'0', '1', '2'}) {
    save(root / "shader_file_fuzz", std::string("defines-") + defines + ".hlsl",
         defines + std::string(kShaderFile));
  }
  // Reaches setup folders, part fields, indexed extra, shader and fader keys, a timereset part, a
  // part with only a time, and a section whose name carries a colon.
  save(root / "demo_script_fuzz", "demo.demo.ini",
       "[setup]\nmusicdirectory=music\npalettedirectory=palettes\nshadersdirectory=shaders\n"
       "[part.1]\ntime=0\ndirectory=scenes\nfilename=a.vorn\nmusic=tune.wav\n"
       "camerarange=0.5 900\npalette=blue\npalette.g=0x80\n"
       "extra.0.directory=scenes\nextra.0.filename=over.vorn\nextra.0.time=1000\n"
       "extra.0.length=0x400\nshader.1.name=glow.hlsl\nshader.1.time=500\nshader.1.length=900\n"
       "fader.0.time=2000\nfader.0.length=1000\nfader.0.fadelength=500\nfader.0.color=0xff0000\n"
       "fader.1.time=0\nfader.1.fadein=1\n"
       "[part.2]\ntimereset=1\ndirectory=scenes\nfilename=b.vorn\nreuseobjects=1\n"
       "[part.3]\ntime=5000\n[part.4:time]\n");
  // Setup keys with a three-number display line, yes, 1 and 0 flags, a two-number camera range and
  // an empty section whose name has a colon.
  save(root / "setup_file_fuzz", "vorn-setup.ini",
       "[Setup]\ndisplay=640 480 32\nwindowed=yes\nvsync=0\nhide_mouse=1\nfps=1\nantialias=0\n"
       "lightprepass=1\nshaders=1\nride=0\ncamerarange=0.01 3000\n[setup:vsync]\n");
  // A scratch folder named by process id, removed once the cabinet and image seeds are built.
  const fs::path scratch = fs::temp_directory_path() / ("vorn-seeds-" + std::to_string(getpid()));
  save(root / "packed_resources_fuzz", "packed-program", packedProgram(scratch));
  imageSeeds(root / "image_loader_fuzz", scratch / "images");
  fs::remove_all(scratch);
  return 0;
}
