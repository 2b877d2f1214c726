// Surfaces with texture maps through the light pre-pass: the bump,
// specularity and glossiness maps of the depth pass, and the colour,
// luminosity, diffuse, reflectivity and bump maps of the final pass with
// both reflection lookups, each on a square of known texels under one
// distant light. The expected bytes follow the renderer's formulas through
// each 8-bit buffer, from the texels filtered linearly with wrap addressing.
#include <array>
#include <cstdint>

#include "renderer_scene.h"

using namespace irr;
using vorn_test::byteOf;

namespace {

using Vec = core::vector3d<double>;

constexpr f32 kDepth = 500;
constexpr f32 kHalf = 250;  // the square covers most of the view
constexpr double kPi = 3.1415926;
constexpr double kNormalScale = 0.8;

// The surface's channel values, where no map replaces them.
const Vec kColour(0.5, 0.4, 0.3);
constexpr f32 kDiffuse = 0.7f, kLuminosity = 0.15f, kSpecularity = 0.3f, kGlossiness = 0.2f;
constexpr f32 kGlow = 0.4f, kSeam = 0.3f;
// The light: colour, direction (its rotation in degrees) and the ambient.
constexpr u32 kLightArgb = 0xFF998066, kAmbientArgb = 0xFF141414;
const core::vector3df kLightTurn(20, 40, 0);

// Maps a case puts on the surface.
enum Map : u32 {
  kColourMap = 1,
  kLuminosityMap = 2,
  kDiffuseMap = 4,
  kBumpMap = 8,
  kSpecularityMap = 16,
  kGlossinessMap = 32,
  kReflectivityMap = 64,
};
// The reflection image of a reflective case.
enum class Reflection { kNone, kUniform, kGradient };

// A texture's texels as the test knows them.
struct Texels {
  u32 width, height;
  std::function<video::SColor(u32, u32)> at;
};

// An 8 x 8 map in four 4 x 4 blocks of one texel value each: top left, top
// right, bottom left, bottom right.
Texels blocks(const std::array<video::SColor, 4>& values) {
  return {8, 8, [values](u32 x, u32 y) { return values[(y >= 4) * 2 + (x >= 4)]; }};
}

// The texture's rgb at uv, filtered linearly with wrap addressing.
Vec sample(const Texels& t, double u, double v) {
  const double x = u * t.width - 0.5, y = v * t.height - 0.5;
  const double x0 = std::floor(x), y0 = std::floor(y);
  Vec sum(0, 0, 0);
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      const double w = (i ? x - x0 : 1 - (x - x0)) * (j ? y - y0 : 1 - (y - y0));
      const auto wrap = [](double c, u32 n) { return static_cast<u32>(c - std::floor(c / n) * n); };
      const video::SColor c = t.at(wrap(x0 + i, t.width), wrap(y0 + j, t.height));
      sum += Vec(c.getRed(), c.getGreen(), c.getBlue()) * (w / 255);
    }
  }
  return sum;
}

Vec toVec(const core::vector3df& v) { return Vec(v.X, v.Y, v.Z); }

double saturate(double v) { return std::min(1.0, std::max(0.0, v)); }

// The maps, each with other texels so that a map read from another's layer
// shows. Normal map texels lean the normal along the tangent, the binormal,
// both, or not at all.
const Texels kColourTexels =
    blocks({video::SColor(255, 230, 40, 90), video::SColor(255, 60, 200, 30),
            video::SColor(255, 20, 100, 240), video::SColor(255, 250, 180, 120)});
const Texels kLuminosityTexels =
    blocks({video::SColor(255, 30, 200, 0), video::SColor(255, 240, 0, 90),
            video::SColor(255, 150, 60, 60), video::SColor(255, 80, 255, 255)});
const Texels kDiffuseTexels =
    blocks({video::SColor(255, 250, 0, 0), video::SColor(255, 40, 255, 0),
            video::SColor(255, 120, 0, 255), video::SColor(255, 190, 90, 30)});
const Texels kBumpTexels =
    blocks({video::SColor(255, 230, 128, 255), video::SColor(255, 128, 230, 230),
            video::SColor(255, 50, 190, 200), video::SColor(255, 128, 128, 255)});
const Texels kSpecularityTexels =
    blocks({video::SColor(255, 255, 0, 0), video::SColor(255, 60, 255, 255),
            video::SColor(255, 0, 200, 100), video::SColor(255, 160, 20, 240)});
const Texels kGlossinessTexels =
    blocks({video::SColor(255, 20, 200, 200), video::SColor(255, 60, 0, 0),
            video::SColor(255, 35, 255, 90), video::SColor(255, 5, 100, 0)});
const Texels kReflectivityTexels =
    blocks({video::SColor(255, 200, 0, 60), video::SColor(255, 20, 255, 255),
            video::SColor(255, 0, 50, 110), video::SColor(255, 250, 90, 200)});
// Reflection images: one colour, or blue rising steeply along u and green
// along v, so that the filtered value gives the point looked up. The
// surface's own colour is lowest in blue and green, which leaves them room.
const Texels kUniformReflection = {4, 2, [](u32, u32) { return video::SColor(255, 200, 120, 60); }};
const Texels kGradientReflection = {64, 32, [](u32 x, u32 y) {
                                      const auto ramp = [](int v, int high) {
                                        return static_cast<u32>(std::min(high, std::max(0, v)));
                                      };
                                      return video::SColor(255, 60, ramp(8 * y - 40, 180),
                                                           ramp(6 * x - 60, 210));
                                    }};

struct Case {
  const char* name;
  u32 maps;
  Reflection reflection;
  f32 reflectivity;  // the channel value, with a reflection image
  f32 bump;          // the Bump channel value, with a bump map
  bool depthOfField;
};

// What the renderer stores and shows at one point of the square.
struct Expected {
  Vec normal;    // normal buffer red, green, blue (0..1)
  double gloss;  // normal buffer alpha
  Vec colour;    // the frame
};

class TextureMaps : public vorn_test::RendererScene {
 protected:
  void SetUp() override {
    RendererScene::SetUp();
    surface = addObjectSquare(1, 0, 0, kDepth, kHalf);
    setColour(surface, SURFACE_BASE_COLOR, static_cast<f32>(kColour.X), static_cast<f32>(kColour.Y),
              static_cast<f32>(kColour.Z));
    setFloat(surface, SURFACE_DIFFUSE, kDiffuse);
    setFloat(surface, SURFACE_LUMINOSITY, kLuminosity);
    setFloat(surface, SURFACE_SPECULARITY, kSpecularity);
    setFloat(surface, SURFACE_GLOSSINESS, kGlossiness);
    setFloat(surface, SURFACE_GLOW_VALUE, kGlow);
    setFloat(surface, SURFACE_REFLECTION_SEAM_ANGLE, kSeam);

    // The same square with the tangents an object with a bump map gets.
    scene::IMeshSceneNode* node = objectNode(1);
    plainMesh = node->getMesh();
    plainMesh->grab();
    tangentMesh = app->smgr->getMeshManipulator()->createMeshWithTangents(plainMesh, false, false,
                                                                          false, true);
    const video::S3DVertexTangents* v =
        static_cast<const video::S3DVertexTangents*>(tangentMesh->getMeshBuffer(0)->getVertices());
    for (u32 i = 1; i < 4; ++i) {
      ASSERT_TRUE(v[i].Tangent.equals(v[0].Tangent) && v[i].Binormal.equals(v[0].Binormal));
    }
    normal = toVec(v[0].Normal).normalize();
    tangent = toVec(v[0].Tangent).normalize();
    binormal = toVec(v[0].Binormal).normalize();
    for (u32 i = 0; i < 4; ++i) corners[i] = toVec(v[i].Pos);

    const s32 light = addLight(core::vector3df(0, 0, 0), kLightArgb);
    vnLightSetDirectional(light);
    vnLightSetRotation(light, kLightTurn.X, kLightTurn.Y, kLightTurn.Z);
    vnLightSetAmbient(kAmbientArgb);
    core::vector3df direction(0, 0, 1);
    core::matrix4 rotation;
    rotation.setRotationDegrees(kLightTurn);
    rotation.rotateVect(direction);
    lightDirection = toVec(direction).normalize();
  }

  void TearDown() override {
    plainMesh->drop();
    tangentMesh->drop();
    RendererScene::TearDown();
  }

  // Puts the case's maps and reflection on the surface, and the mesh with
  // tangents under a bump map.
  void apply(const Case& c) {
    const struct {
      Map map;
      SurfaceChannel channel;
      const Texels* texels;
    } maps[] = {
        {kColourMap, SURFACE_BASE_COLOR, &kColourTexels},
        {kLuminosityMap, SURFACE_LUMINOSITY, &kLuminosityTexels},
        {kDiffuseMap, SURFACE_DIFFUSE, &kDiffuseTexels},
        {kBumpMap, SURFACE_BUMP, &kBumpTexels},
        {kSpecularityMap, SURFACE_SPECULARITY, &kSpecularityTexels},
        {kGlossinessMap, SURFACE_GLOSSINESS, &kGlossinessTexels},
        {kReflectivityMap, SURFACE_REFLECTIVITY, &kReflectivityTexels},
    };
    for (const auto& m : maps) {
      surface->channelTextures[m.channel] = c.maps & m.map ? textureOf(*m.texels, true) : nullptr;
    }
    setFloat(surface, SURFACE_BUMP, c.bump);
    setFloat(surface, SURFACE_REFLECTIVITY, c.reflectivity);
    const Texels* image = reflectionTexels(c);
    // Reflection images are loaded without mip maps.
    surface->channelTextures[SURFACE_REFLECTION_IMAGE] = image ? textureOf(*image, false) : nullptr;
    setInt(surface, SURFACE_REFLECTION_OPTIONS, image ? 2 : 0);
    objectNode(1)->setMesh(c.maps & kBumpMap ? tangentMesh : plainMesh);
    app->depthOfField = c.depthOfField;
  }

  static const Texels* reflectionTexels(const Case& c) {
    switch (c.reflection) {
      case Reflection::kUniform:
        return &kUniformReflection;
      case Reflection::kGradient:
        return &kGradientReflection;
      default:
        return nullptr;
    }
  }

  // The texture of the texels, made at its first use.
  video::ITexture* textureOf(const Texels& t, bool mipMaps) {
    const std::string name = "map" + std::to_string(reinterpret_cast<uintptr_t>(&t));
    if (video::ITexture* known = app->driver->findTexture(name.c_str())) return known;
    return addTexture(name.c_str(), t.width, t.height, t.at, mipMaps);
  }

  // The view vector of the final pass at point p of the square: each
  // corner's normalised direction to the camera, interpolated over the
  // square's triangle (0, 1, 2) or (0, 2, 3) by p's barycentric weights.
  Vec viewAt(const Vec& p) const {
    const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& t : triangles) {
      const Vec& a = corners[t[0]];
      const Vec& b = corners[t[1]];
      const Vec& c = corners[t[2]];
      const double area = (b - a).crossProduct(c - a).getLength();
      const double wa = (b - p).crossProduct(c - p).getLength() / area;
      const double wb = (c - p).crossProduct(a - p).getLength() / area;
      const double wc = (a - p).crossProduct(b - p).getLength() / area;
      if (wa + wb + wc > 1 + 1e-9) continue;  // outside this triangle
      const auto toCamera = [](const Vec& v) { return (-v).normalize(); };
      return toCamera(a) * wa + toCamera(b) * wb + toCamera(c) * wc;
    }
    return Vec(0, 0, 0);
  }

  // The normal map texel at uv, flattened by the bump value and expanded.
  static Vec bumpAt(const Case& c, double u, double v) {
    const Vec flat(0.5, 0.5, 1);
    return (flat + (sample(kBumpTexels, u, v) - flat) * (c.bump / 4)) * 2 - Vec(1, 1, 1);
  }

  Expected expected(const Case& c, vorn_test::Ndc at) const {
    const Vec p = toVec(pointAt(at, kDepth));
    const double u = (p.X + kHalf) / (2 * kHalf), v = (kHalf - p.Y) / (2 * kHalf);
    const auto mapOr = [&](Map map, const Texels& t, double constant) {
      return c.maps & map ? sample(t, u, v).X : constant;
    };

    // Depth pass: the view space is the world's here. The binormal is
    // made from the normal and the tangent, whose w is 1.
    Vec mapped = normal;
    if (c.maps & kBumpMap) {
      const Vec m = bumpAt(c, u, v);
      const Vec b = normal.crossProduct(tangent).normalize();
      mapped = normal * m.Z + tangent * m.X - b * m.Y;
    }
    const core::vector2df enc = vorn_test::encodeNormal(core::vector3df(
        static_cast<f32>(mapped.X), static_cast<f32>(mapped.Y), static_cast<f32>(mapped.Z)));
    Expected e;
    e.normal = Vec(enc.X, enc.Y, mapOr(kSpecularityMap, kSpecularityTexels, kSpecularity));
    e.gloss = mapOr(kGlossinessMap, kGlossinessTexels, kGlossiness);

    // Light pass, from the normal buffer's bytes.
    const auto stored = [](double value) { return byteOf(value) / 255.0; };
    const Vec nn(stored(e.normal.X) * 2 * kNormalScale - kNormalScale,
                 stored(e.normal.Y) * 2 * kNormalScale - kNormalScale, 1);
    const double g = 2 / nn.dotProduct(nn);
    const Vec n(g * nn.X, g * nn.Y, g - 1);
    const double nl = saturate(n.dotProduct(lightDirection));
    const Vec h = (lightDirection + Vec(p).normalize()).normalize();
    const double specular = nl * stored(e.normal.Z) *
                            std::pow(saturate(n.dotProduct(h)), std::pow(stored(e.gloss) * 10, 3));
    const video::SColorf lightColour{video::SColor(kLightArgb)};
    const Vec light(stored(lightColour.r * nl), stored(lightColour.g * nl),
                    stored(lightColour.b * nl));
    const double lightAlpha = stored(specular);

    // Final pass.
    const Vec colour = c.maps & kColourMap ? sample(kColourTexels, u, v) : kColour;
    const double diffuse = mapOr(kDiffuseMap, kDiffuseTexels, kDiffuse);
    const double luminosity = mapOr(kLuminosityMap, kLuminosityTexels, kLuminosity);
    const double ambient = video::SColor(kAmbientArgb).getRed() / 255.0;
    const auto times = [](const Vec& a, const Vec& b) {
      return Vec(a.X * b.X, a.Y * b.Y, a.Z * b.Z);
    };
    e.colour = times(colour, light + Vec(ambient, ambient, ambient)) * diffuse +
               colour * luminosity + light * lightAlpha;
    if (const Texels* image = reflectionTexels(c)) {
      Vec surfaceNormal = normal;
      if (c.maps & kBumpMap) {
        const Vec m = bumpAt(c, u, v).normalize();
        surfaceNormal = (tangent * m.X + binormal * m.Y + normal * m.Z).normalize();
      }
      const Vec in = -viewAt(p);
      const Vec r = in - surfaceNormal * (2 * in.dotProduct(surfaceNormal));
      double lu, lv;
      if (c.maps & kBumpMap) {
        const core::vector2d<double> q = core::vector2d<double>(r.Z, r.X).normalize();
        const double theta = q.Y < 0 ? 2 * kPi - std::acos(q.X) : std::acos(q.X);
        lu = (theta - kSeam) / (2 * kPi);
        lv = (1 - r.Y) / 2;
      } else {
        lu = (kPi - std::atan2(r.Z, r.X) - kSeam - 0.4 * kPi) / (2 * kPi);
        lv = std::acos(r.Y) / kPi;
      }
      const Vec reflection = sample(*image, lu, lv) * c.reflectivity;
      const double reflectivity = c.maps & kReflectivityMap
                                      ? c.reflectivity * 0.001 + sample(kReflectivityTexels, u, v).X
                                      : c.reflectivity;
      e.colour += reflection * reflectivity;
    }
    return e;
  }

  // Draws the case and checks the normal buffer and the frame at points of
  // the square: block middles, block edges and the square's rims, where
  // wrap addressing mixes in the opposite rim's texels. The model rounds
  // every 8-bit buffer on the way, so one step is left for the byte
  // written; the rasteriser's fixed-point texture coordinates and filter
  // weights move the sampled point by far less than a sixteenth of a pixel
  // (a map texel spans more than ten pixels).
  void check(const Case& c) {
    SCOPED_TRACE(c.name);
    apply(c);
    const vorn_test::FramePixels shown = frame();
    const vorn_test::FramePixels normals = readTarget("normalRTT", "return t;");
    for (double v : {0.03, 0.25, 0.5, 0.75, 0.97}) {
      for (double u : {0.03, 0.25, 0.5, 0.75, 0.97}) {
        u32 px, py;
        pixelOf(core::vector3df(static_cast<f32>(u * 2 * kHalf - kHalf),
                                static_cast<f32>(kHalf - v * 2 * kHalf), kDepth),
                &px, &py);
        SCOPED_TRACE(testing::Message() << "uv " << u << "," << v << " pixel " << px << "," << py);
        const auto channel = [&](const std::function<double(const Expected&)>& f) {
          return rangeOver(
              px, py, [&](vorn_test::Ndc at) { return f(expected(c, at)); }, 1, 1.0 / 16);
        };
        const video::SColor n = normals.at(px, py);
        EXPECT_IN_RANGE(n.getRed(), channel([](const Expected& e) { return e.normal.X; }));
        EXPECT_IN_RANGE(n.getGreen(), channel([](const Expected& e) { return e.normal.Y; }));
        EXPECT_IN_RANGE(n.getBlue(), channel([](const Expected& e) { return e.normal.Z; }));
        EXPECT_IN_RANGE(n.getAlpha(), channel([](const Expected& e) { return e.gloss; }));
        const video::SColor f = shown.at(px, py);
        EXPECT_IN_RANGE(f.getRed(), channel([](const Expected& e) { return e.colour.X; }));
        EXPECT_IN_RANGE(f.getGreen(), channel([](const Expected& e) { return e.colour.Y; }));
        EXPECT_IN_RANGE(f.getBlue(), channel([](const Expected& e) { return e.colour.Z; }));
        EXPECT_EQ(f.getAlpha(), static_cast<u32>(byteOf(kGlow)));
      }
    }
  }

  surfaceCtx_s* surface = nullptr;
  scene::IMesh* plainMesh = nullptr;
  scene::IMesh* tangentMesh = nullptr;
  Vec normal, tangent, binormal, lightDirection;
  Vec corners[4];
};

TEST_F(TextureMaps, FinalPassColourLuminosityAndDiffuseMaps) {
  const Case cases[] = {
      {"colour", kColourMap, Reflection::kNone, 0, 0, false},
      {"luminosity", kLuminosityMap, Reflection::kNone, 0, 0, false},
      {"diffuse", kDiffuseMap, Reflection::kNone, 0, 0, false},
      {"colour, luminosity and diffuse", kColourMap | kLuminosityMap | kDiffuseMap,
       Reflection::kNone, 0, 0, false},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(TextureMaps, DepthPassBumpSpecularityAndGlossinessMaps) {
  const Case cases[] = {
      {"bump", kBumpMap, Reflection::kNone, 0, 4, false},
      {"half bump", kBumpMap, Reflection::kNone, 0, 2, false},
      {"bump 0 keeps the geometric normal", kBumpMap, Reflection::kNone, 0, 0, false},
      {"specularity", kSpecularityMap, Reflection::kNone, 0, 0, false},
      {"glossiness", kGlossinessMap, Reflection::kNone, 0, 0, false},
      {"bump and glossiness with depth of field", kBumpMap | kGlossinessMap, Reflection::kNone, 0,
       4, true},
      {"bump, specularity and glossiness", kBumpMap | kSpecularityMap | kGlossinessMap,
       Reflection::kNone, 0, 3, false},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(TextureMaps, ReflectionWithColourReflectivityAndBumpMaps) {
  const Case cases[] = {
      {"colour map, reflective", kColourMap, Reflection::kUniform, 0.6f, 0, false},
      {"reflectivity map", kReflectivityMap, Reflection::kUniform, 0.6f, 0, false},
      {"lookup without bump", 0, Reflection::kGradient, 1, 0, false},
      {"lookup with bump", kBumpMap, Reflection::kGradient, 1, 4, false},
      {"lookup with bump and reflectivity map", kBumpMap | kReflectivityMap, Reflection::kGradient,
       1, 2, false},
  };
  for (const Case& c : cases) check(c);
}

}  // namespace
