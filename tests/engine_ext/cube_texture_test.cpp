// Cube textures on the OpenGL driver: faces built from six images by the size
// and format rules, binding by texture type, and sampling through a shader.
#define GL_GLEXT_PROTOTYPES 1
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <functional>
#include <string>
#include <vector>

#include "frame_pixels.h"
#include "gl_texture_reads.h"

using namespace irr;

namespace {

// One colour per face in the order +X, -X, +Y, -Y, +Z, -Z that add() and drawFaces use; none is
// black or the grey drawFaces clears to.
const video::SColor kFaceColours[6] = {
    video::SColor(255, 255, 0, 0),   video::SColor(255, 0, 255, 0),
    video::SColor(255, 0, 0, 255),   video::SColor(255, 255, 255, 0),
    video::SColor(255, 0, 255, 255), video::SColor(255, 255, 0, 255),
};

// Pixel (x, y) of face f in the pattern images: every pixel differs.
video::SColor patternPixel(u32 face, u32 x, u32 y) {
  // Blue keeps each face in its own band, 40 * face to 40 * face + 39, so a texel read from the
  // wrong face cannot match.
  return video::SColor(255, (x * 7) & 255, (y * 5) & 255, 40 * face + (x + y) % 40);
}

// Opens a 96 x 64 OpenGL window, the size whose 3 x 2 grid of 32-pixel cells CubeSampling draws
// into, and asks for 32-bit textures without mip maps.
class CubeTexture : public ::testing::Test {
 protected:
  void SetUp() override {
    SIrrlichtCreationParameters params;
    params.DriverType = video::EDT_OPENGL;
    params.WindowSize = core::dimension2du(96, 64);
    params.Bits = 32;
    device_ = createDeviceEx(params);
    ASSERT_NE(device_, nullptr);
    driver_ = device_->getVideoDriver();
    driver_->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, true);
    driver_->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
  }
  void TearDown() override {
    // Images made by image() live until here, so a test may hand them to several cubes; they are
    // dropped before the device.
    for (video::IImage* image : images_) image->drop();
    if (device_) {
      device_->closeDevice();
      device_->run();
      device_->drop();
    }
  }

  // setPixel stores each colour in the image's own format, so an R8G8B8 image loses alpha here,
  // before any cube sees it.
  video::IImage* image(video::ECOLOR_FORMAT format, u32 width, u32 height,
                       const std::function<video::SColor(u32, u32)>& pixel) {
    video::IImage* img = driver_->createImage(format, core::dimension2du(width, height));
    for (u32 y = 0; y < height; ++y)
      for (u32 x = 0; x < width; ++x) img->setPixel(x, y, pixel(x, y));
    images_.push_back(img);
    return img;
  }

  // Six images of one size and format, face f filled by pixel(f, x, y).
  std::vector<video::IImage*> faces(video::ECOLOR_FORMAT format, u32 width, u32 height,
                                    const std::function<video::SColor(u32, u32, u32)>& pixel) {
    std::vector<video::IImage*> out;
    for (u32 f = 0; f < 6; ++f)
      out.push_back(image(format, width, height, [&](u32 x, u32 y) { return pixel(f, x, y); }));
    return out;
  }

  video::ITexture* add(const std::string& name, const std::vector<video::IImage*>& f) {
    // Faces go to addTextureCUBE in vector order; a null face or an empty name makes it return
    // nullptr, as MissingNameOrImageGivesNothing expects.
    return driver_->addTextureCUBE(name.c_str(), f[0], f[1], f[2], f[3], f[4], f[5]);
  }

  IrrlichtDevice* device_ = nullptr;
  video::IVideoDriver* driver_ = nullptr;
  std::vector<video::IImage*> images_;
};

// Point sampling of the face rule: column x takes trunc(x * step x), row y
// the truncated sum of y row steps.
std::vector<u32> sourceRows(u32 imageHeight, u32 textureHeight, u32 rows) {
  std::vector<u32> out;
  // For 100 image rows into 64 the step is 1.5625 and r runs 0, 1.5625, 3.125, 4.6875, so rows 0,
  // 1, 3, 4 are read; adding the step each time gives the summed rounding the rule uses.
  const f32 step = f32(imageHeight) / f32(textureHeight);
  f32 r = 0.f;
  for (u32 y = 0; y < rows; ++y, r += step) out.push_back(u32(r));
  return out;
}

// The cube edge follows the image width and the reported height follows the image height, as the
// cases list them; the original size stays the images' own.
TEST_F(CubeTexture, FacesFollowTheSizeRuleAndSampleTheirImages) {
  const struct {
    u32 width, height;     // images
    u32 edge, sizeHeight;  // cube edge and getSize().Height
    video::ECOLOR_FORMAT format;
  } cases[] = {
      {64, 64, 64, 64, video::ECF_A8R8G8B8},      // direct copy
      {100, 100, 64, 64, video::ECF_A8R8G8B8},    // lowered, step 1.5625
      {50, 50, 64, 64, video::ECF_A8R8G8B8},      // raised, step 0.78125
      {33, 3, 64, 4, video::ECF_A8R8G8B8},        // raised in both directions
      {64, 64, 64, 64, video::ECF_R8G8B8},        // converted pixel by pixel
      {256, 128, 256, 128, video::ECF_A8R8G8B8},  // only the first 128 rows
      {64, 128, 64, 128, video::ECF_A8R8G8B8},    // taller than wide: cut at the edge
      {1, 1, 1, 1, video::ECF_A8R8G8B8},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    const std::vector<video::IImage*> f = faces(c.format, c.width, c.height, patternPixel);
    video::ITexture* cube = add("pattern " + what, f);
    ASSERT_NE(cube, nullptr) << what;
    EXPECT_EQ(cube->getTextureType(), u32(video::ETT_CUBE)) << what;
    EXPECT_EQ(cube->getSize(), core::dimension2du(c.edge, c.sizeHeight)) << what;
    EXPECT_EQ(cube->getOriginalSize(), core::dimension2du(c.width, c.height)) << what;
    // With ALWAYS_32_BIT set, every case, R8G8B8 included, must come out A8R8G8B8 at 4 bytes per
    // texel, and a cube cannot be locked.
    EXPECT_EQ(cube->getColorFormat(), video::ECF_A8R8G8B8) << what;
    EXPECT_EQ(cube->getPitch(), c.edge * 4) << what;
    EXPECT_EQ(cube->lock(), nullptr) << what;

    // The faces can be read only while the cube is the bound cube map; a zero name means no GL
    // cube map stands behind it.
    const GLuint name = vorn_test::boundTextureName(driver_, cube, GL_TEXTURE_BINDING_CUBE_MAP);
    ASSERT_NE(name, 0u) << what;
    // Only the first min(height, edge) rows come from the image and the rest must read zero: for
    // 256 x 128 that is rows 0..127 of 256, and for 64 x 128 the 64 edge rows take image rows
    // 0..63, cutting the rest.
    const u32 rows = std::min(c.sizeHeight, c.edge);
    const std::vector<u32> sourceRow = sourceRows(c.height, c.sizeHeight, rows);
    // For 33 columns on a 64 edge stepX is 0.515625, so texel column 63 reads image column 32, the
    // last one.
    const f32 stepX = f32(c.width) / f32(c.edge);
    for (u32 face = 0; face < 6; ++face) {
      const std::vector<u32> texels =
          vorn_test::readArgbTexels(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, c.edge, c.edge);
      u32 wrong = 0;
      for (u32 y = 0; y < c.edge; ++y) {
        for (u32 x = 0; x < c.edge; ++x) {
          // Whole ARGB values are compared, alpha included.
          const u32 expected =
              y < rows ? patternPixel(face, u32(f32(x) * stepX), sourceRow[y]).color : 0u;
          // wrong counts every mismatch, but only the first three per face are reported.
          if (texels[y * c.edge + x] != expected && wrong++ < 3)
            ADD_FAILURE() << what << " face " << face << " texel " << x << "," << y << ": "
                          << std::hex << texels[y * c.edge + x] << " != " << expected;
        }
      }
      EXPECT_EQ(wrong, 0u) << what << " face " << face;
    }
  }
}

TEST_F(CubeTexture, FormatFollowsTheCreationFlags) {
  // With ALWAYS_32_BIT off, the format flag and the first face's format decide the cube's format,
  // as the cases expect.
  driver_->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, false);
  const u32 argb = 0x80FF8040;  // alpha 1, red 31, green 16, blue 8 in A1R5G5B5
  const u16 first = 0x7C1F;
  struct Case {
    const char* what;
    video::E_TEXTURE_CREATION_FLAG flag;
    video::ECOLOR_FORMAT firstFormat;
    video::ECOLOR_FORMAT expected;
  };
  const Case cases[] = {
      {"quality, 16-bit first face", video::ETCF_OPTIMIZED_FOR_QUALITY, video::ECF_A1R5G5B5,
       video::ECF_A1R5G5B5},
      {"quality, 32-bit first face", video::ETCF_OPTIMIZED_FOR_QUALITY, video::ECF_A8R8G8B8,
       video::ECF_A8R8G8B8},
      {"quality, 24-bit first face", video::ETCF_OPTIMIZED_FOR_QUALITY, video::ECF_R8G8B8,
       video::ECF_A8R8G8B8},
      {"always 16 bit", video::ETCF_ALWAYS_16_BIT, video::ECF_A8R8G8B8, video::ECF_A1R5G5B5},
      {"speed", video::ETCF_OPTIMIZED_FOR_SPEED, video::ECF_A8R8G8B8, video::ECF_A1R5G5B5},
  };
  for (const Case& c : cases) {
    driver_->setTextureCreationFlag(c.flag, true);  // clears the other format flags
    std::vector<video::IImage*> f;
    f.push_back(image(c.firstFormat, 8, 8, [&](u32, u32) {
      // A colour expanded from a 16-bit value converts back to that same value, so a 16-bit first
      // face holds exactly first.
      return c.firstFormat == video::ECF_A1R5G5B5 ? video::SColor(video::A1R5G5B5toA8R8G8B8(first))
                                                  : video::SColor(argb);
    }));
    for (int i = 1; i < 6; ++i)
      f.push_back(image(video::ECF_A8R8G8B8, 8, 8, [&](u32, u32) { return video::SColor(argb); }));
    video::ITexture* cube = add(c.what, f);
    ASSERT_NE(cube, nullptr) << c.what;
    EXPECT_EQ(cube->getColorFormat(), c.expected) << c.what;
    if (c.expected != video::ECF_A1R5G5B5) continue;

    // 8 texels of 2 bytes each.
    EXPECT_EQ(cube->getPitch(), 16u) << c.what;
    vorn_test::boundTextureName(driver_, cube, GL_TEXTURE_BINDING_CUBE_MAP);
    for (u32 face = 0; face < 6; ++face) {
      const std::vector<u16> texels =
          vorn_test::readA1R5G5B5Texels(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 8, 8);
      // argb converts to alpha 1, red 11111, green 10000, blue 01000, which is 0xFE08; face 0
      // keeps first only when its own image was 16-bit.
      const u16 expected = (face == 0 && c.firstFormat == video::ECF_A1R5G5B5) ? first : 0xFE08;
      for (u16 texel : texels) ASSERT_EQ(texel, expected) << c.what << " face " << face;
    }
  }
}

// Two cubes added under one name are both created and cached; getTexture may return either.
TEST_F(CubeTexture, IsCachedUnderItsNameOncePerCall) {
  const std::vector<video::IImage*> f =
      faces(video::ECF_A8R8G8B8, 4, 4, [](u32 face, u32, u32) { return kFaceColours[face]; });
  const u32 before = driver_->getTextureCount();
  video::ITexture* one = add("sky", f);
  video::ITexture* two = add("sky", f);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_NE(one, two);
  EXPECT_EQ(driver_->getTextureCount(), before + 2);
  EXPECT_EQ(one->getName().getPath(), io::path("sky"));
  video::ITexture* found = driver_->getTexture("sky");
  EXPECT_TRUE(found == one || found == two);
  EXPECT_EQ(one->getReferenceCount(), 1);  // held by the cache alone

  // removeTexture takes one out of the cache, leaving the other counted.
  driver_->removeTexture(one);
  EXPECT_EQ(driver_->getTextureCount(), before + 1);
}

TEST_F(CubeTexture, MissingNameOrImageGivesNothing) {
  const std::vector<video::IImage*> f =
      faces(video::ECF_A8R8G8B8, 4, 4, [](u32, u32, u32) { return video::SColor(255, 1, 2, 3); });
  const u32 before = driver_->getTextureCount();
  // An empty name is refused like a null face, and neither refusal leaves anything cached.
  EXPECT_EQ(driver_->addTextureCUBE("", f[0], f[1], f[2], f[3], f[4], f[5]), nullptr);
  for (int missing = 0; missing < 6; ++missing) {
    std::vector<video::IImage*> g = f;
    g[missing] = nullptr;
    EXPECT_EQ(add("gap", g), nullptr) << missing;
  }
  EXPECT_EQ(driver_->getTextureCount(), before);
}

// Draws six clip-space quads in a 3 x 2 grid; quad f looks up the cube in the
// direction of face f through a GLSL shader. Returns the frame.
class CubeSampling : public CubeTexture {
 protected:
  void SetUp() override {
    CubeTexture::SetUp();
    // Without a device from the base SetUp there is no GL context to compile in.
    if (HasFatalFailure()) return;
    program_ = compileProgram();
    ASSERT_NE(program_, 0u);
  }
  void TearDown() override {
    if (program_) glDeleteProgram(program_);
    CubeTexture::TearDown();
  }

  static GLuint compileShader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // A failed compile is reported but the shader is still returned; the link status checked in
    // compileProgram decides.
    EXPECT_TRUE(ok) << source;
    return shader;
  }

  static GLuint compileProgram() {
    const GLuint vs = compileShader(GL_VERTEX_SHADER,
                                    "varying vec3 dir;\n"
                                    "void main() { dir = gl_Normal; gl_Position = gl_Vertex; }\n");
    const GLuint fs = compileShader(GL_FRAGMENT_SHADER,
                                    "uniform samplerCube cube;\nvarying vec3 dir;\n"
                                    "void main() { gl_FragColor = textureCube(cube, dir); }\n");
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting the shaders after linking only marks them; the program keeps what it linked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok ? program : 0;
  }

  vorn_test::FramePixels drawFaces(video::ITexture* cube) {
    static const core::vector3df directions[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    EXPECT_TRUE(device_->run());
    // Grey clear: a cell still grey was not drawn, while a drawn cell shows whatever the cube
    // sampled, black included.
    driver_->beginScene(true, true, video::SColor(255, 128, 128, 128));
    for (int t = video::ETS_VIEW; t <= video::ETS_PROJECTION; ++t)
      driver_->setTransform(video::E_TRANSFORMATION_STATE(t), core::IdentityMatrix);
    driver_->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    video::SMaterial material;
    material.Lighting = false;
    // Depth test ALWAYS and no culling keep every quad drawn whatever its depth or winding.
    material.ZBuffer = video::ECFN_ALWAYS;
    material.BackfaceCulling = false;
    // setMaterial binds the cube to unit 0, the unit glUniform1i below points the sampler at.
    material.setTexture(0, cube);
    driver_->setMaterial(material);

    std::vector<video::S3DVertex> vertices;
    std::vector<u16> indices;
    for (u32 f = 0; f < 6; ++f) {
      // Face f takes column f % 3 and row f / 3, each cell 2/3 wide and 1 high in clip space, 32 x
      // 32 pixels; face 4 spans x -1/3..1/3 and y 0..-1.
      const f32 x0 = -1.f + (f % 3) * 2.f / 3.f, x1 = x0 + 2.f / 3.f;
      const f32 y0 = 1.f - (f / 3) * 1.f, y1 = y0 - 1.f;
      const u16 base = u16(vertices.size());
      for (const auto& corner : {core::vector2df(x0, y0), core::vector2df(x1, y0),
                                 core::vector2df(x1, y1), core::vector2df(x0, y1)})
        vertices.emplace_back(core::vector3df(corner.X, corner.Y, 0.f), directions[f],
                              video::SColor(255, 255, 255, 255), core::vector2df(0, 0));
      indices.insert(indices.end(),
                     {base, u16(base + 1), u16(base + 2), base, u16(base + 2), u16(base + 3)});
    }
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "cube"), 0);
    // Six quads of two triangles make 12; the program is unbound after the draw so later drawing
    // uses the engine's own pipeline.
    driver_->drawIndexedTriangleList(vertices.data(), vertices.size(), indices.data(), 12);
    glUseProgram(0);
    driver_->endScene();
    return vorn_test::readFramePixels(driver_);
  }

  static video::SColor cellCentre(const vorn_test::FramePixels& frame, u32 face) {
    // Cell centres: x 16, 48, 80 and y 16, 48.
    return frame.at(16 + 32 * (face % 3), 16 + 32 * (face / 3));
  }

  GLuint program_ = 0;
};

TEST_F(CubeSampling, ShaderReadsEachFaceColour) {
  const std::vector<video::IImage*> f =
      faces(video::ECF_A8R8G8B8, 16, 16, [](u32 face, u32, u32) { return kFaceColours[face]; });
  video::ITexture* cube = add("colours", f);
  ASSERT_NE(cube, nullptr);
  const vorn_test::FramePixels frame = drawFaces(cube);
  for (u32 face = 0; face < 6; ++face) {
    const video::SColor got = cellCentre(frame, face);
    // Alpha is masked off; the colour alone shows which face was hit.
    EXPECT_EQ(got.color & 0xFFFFFF, kFaceColours[face].color & 0xFFFFFF)
        << "face " << face << std::hex << " got " << got.color;
  }
}

TEST_F(CubeSampling, BindingFollowsTheTextureType) {
  const std::vector<video::IImage*> f =
      faces(video::ECF_A8R8G8B8, 4, 4, [](u32 face, u32, u32) { return kFaceColours[face]; });
  video::ITexture* cube = add("cube", f);
  video::ITexture* flat = driver_->addTexture(core::dimension2du(4, 4), "flat");
  ASSERT_NE(cube, nullptr);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->getTextureType(), u32(video::ETT_2D));

  const struct {
    video::ITexture* texture;
    bool cubeOn, flatOn;
  } steps[] = {
      {cube, true, false}, {flat, false, true}, {cube, true, false}, {nullptr, false, false}};
  for (const auto& s : steps) {
    const GLuint cubeName =
        vorn_test::boundTextureName(driver_, s.texture, GL_TEXTURE_BINDING_CUBE_MAP);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_CUBE_MAP) == GL_TRUE, s.cubeOn) << s.texture;
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, s.flatOn) << s.texture;
    if (s.cubeOn) {
      EXPECT_NE(cubeName, 0u);
    }
  }

  // Wrap and filter state of the material reach the cube map itself.
  video::SMaterial material;
  material.setTexture(0, cube);
  material.TextureLayer[0].BilinearFilter = false;
  material.TextureLayer[0].TextureWrapU = video::ETC_REPEAT;
  material.TextureLayer[0].TextureWrapV = video::ETC_MIRROR;
  // drawing applies the material's states
  ASSERT_TRUE(driver_->beginScene(true, true, video::SColor(255, 0, 0, 0)));
  driver_->setMaterial(material);
  // Three zero vertices draw nothing visible but make the driver apply the material's texture
  // states.
  const std::vector<video::S3DVertex> degenerate(3);
  const u16 triangle[3] = {0, 1, 2};
  driver_->drawIndexedTriangleList(degenerate.data(), 3, triangle, 1);
  driver_->endScene();
  GLint wrapS = 0, wrapT = 0, magFilter = 0;
  // Unit 0 is where the material put the cube, so its cube map parameters are read there.
  glActiveTexture(GL_TEXTURE0);
  glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, &wrapS);
  glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, &wrapT);
  glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, &magFilter);
  EXPECT_EQ(wrapS, GL_REPEAT);
  EXPECT_EQ(wrapT, GL_MIRRORED_REPEAT);
  // BilinearFilter off must give nearest magnification; wrap U and V land on S and T.
  EXPECT_EQ(magFilter, GL_NEAREST);
}

TEST_F(CubeSampling, RefusedFacesGiveACachedTextureThatBindsAsNone) {
  const struct {
    const char* what;
    u32 thirdSize, otherSize;
  } cases[] = {{"third face 32x32, others 64x64", 32, 64}, {"empty faces", 0, 0}};
  for (const auto& c : cases) {
    std::vector<video::IImage*> f;
    for (u32 face = 0; face < 6; ++face) {
      const u32 size = face == 2 ? c.thirdSize : c.otherSize;
      f.push_back(
          image(video::ECF_A8R8G8B8, size, size, [&](u32, u32) { return kFaceColours[face]; }));
    }
    const u32 before = driver_->getTextureCount();
    video::ITexture* cube = add(c.what, f);
    ASSERT_NE(cube, nullptr) << c.what;
    EXPECT_EQ(driver_->getTextureCount(), before + 1) << c.what;
    EXPECT_EQ(cube->getTextureType(), u32(video::ETT_CUBE)) << c.what;
    EXPECT_EQ(cube->getColorFormat(), video::ECF_UNKNOWN) << c.what;

    // It binds as name 0 with neither texture target enabled.
    EXPECT_EQ(vorn_test::boundTextureName(driver_, cube, GL_TEXTURE_BINDING_CUBE_MAP), 0u)
        << c.what;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP)) << c.what;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << c.what;
    const vorn_test::FramePixels frame = drawFaces(cube);
    // Drawn over grey, every cell reads black: the quads are drawn, but with no texture behind the
    // sampler the lookup gives black.
    for (u32 face = 0; face < 6; ++face)
      EXPECT_EQ(cellCentre(frame, face).color & 0xFFFFFF, 0u) << c.what << " face " << face;
  }
}

}  // namespace
