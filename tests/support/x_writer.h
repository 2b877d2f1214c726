// Writes text DirectX ".x" meshes for test fixtures and sample content:
// meshes with positions, normals, texture coordinates and materials (colour
// with alpha, texture file name), placed at the top level or in a frame
// hierarchy, and an animation set of position, rotation and scale keys on
// named frames.
//
//   vorn_test::XMesh quad = vorn_test::xQuad(2.0f);        // 2 x 2 in the XY plane
//   quad.materials = {{{1, 0, 0, 1}, "red.png"}};          // colour RGBA, texture
//   vorn_test::XFrame root{"Root", {0, 0, 0}, {quad}, {}};  // frame at the origin
//   vorn_test::XWriter x;
//   x.frame(root).positionKeys("Root", {{0, {0, 0, 0}}, {10, {5, 0, 0}}});
//   temp.write("ship.x", x.text());
//
// Faces are triangles with the engine's front-face order (clockwise seen from
// the front). A mesh without materials gets the engine's default material;
// faces without material indices use material 0.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vorn_test {

struct XVertex {
  std::array<float, 3> position;
  std::array<float, 3> normal;
  std::array<float, 2> uv;
};

struct XMaterial {
  std::array<float, 4> color{1, 1, 1, 1};  // diffuse RGBA, 0..1
  std::string texture;                     // TextureFilename, none when empty
  float power = 0;
  std::array<float, 3> specular{0, 0, 0};
  std::array<float, 3> emissive{0, 0, 0};
};

struct XMesh {
  std::string name = "mesh";
  std::vector<XVertex> vertices;
  std::vector<std::array<uint32_t, 3>> faces;
  std::vector<uint32_t> faceMaterials;  // material of each face; empty: all 0
  std::vector<XMaterial> materials;
  bool normals = true;    // writes MeshNormals
  bool texcoords = true;  // writes MeshTextureCoords
};

// A frame: a translation (its FrameTransformMatrix), meshes and child frames.
struct XFrame {
  std::string name;
  std::array<float, 3> translation{0, 0, 0};
  std::vector<XMesh> meshes;
  std::vector<XFrame> children;
};

struct XVectorKey {
  uint32_t time;
  std::array<float, 3> value;
};
// Rotation keys as quaternions (w, x, y, z), as the file stores them.
struct XRotationKey {
  uint32_t time;
  std::array<float, 4> wxyz;
};

// A square of the given size in the XY plane at z, centred on (cx, cy),
// facing -Z (towards a camera on the -Z side); uv (0,0) at its top left.
// Its faces use material `material`.
inline XMesh xQuad(float size, float cx = 0, float cy = 0, float z = 0, uint32_t material = 0) {
  const float h = size / 2;
  XMesh m;
  m.vertices = {{{cx - h, cy - h, z}, {0, 0, -1}, {0, 1}},
                {{cx - h, cy + h, z}, {0, 0, -1}, {0, 0}},
                {{cx + h, cy + h, z}, {0, 0, -1}, {1, 0}},
                {{cx + h, cy - h, z}, {0, 0, -1}, {1, 1}}};
  m.faces = {{0, 1, 2}, {0, 2, 3}};
  m.faceMaterials = {material, material};
  return m;
}

// Appends the vertices and faces of b to a (face materials kept).
inline XMesh xJoin(XMesh a, const XMesh& b) {
  const uint32_t base = static_cast<uint32_t>(a.vertices.size());
  a.vertices.insert(a.vertices.end(), b.vertices.begin(), b.vertices.end());
  for (const auto& f : b.faces) a.faces.push_back({f[0] + base, f[1] + base, f[2] + base});
  if (a.faceMaterials.size() < a.faces.size() - b.faces.size())
    a.faceMaterials.resize(a.faces.size() - b.faces.size(), 0);
  std::vector<uint32_t> bm = b.faceMaterials;
  bm.resize(b.faces.size(), 0);
  a.faceMaterials.insert(a.faceMaterials.end(), bm.begin(), bm.end());
  return a;
}

class XWriter {
 public:
  // A mesh at the top level (no frame).
  XWriter& mesh(const XMesh& m) {
    writeMesh(m);
    return *this;
  }
  // A frame hierarchy at the top level.
  XWriter& frame(const XFrame& f) {
    writeFrame(f);
    return *this;
  }
  // Animation keys on the named frame; each call adds one Animation.
  XWriter& positionKeys(const std::string& frameName, const std::vector<XVectorKey>& keys) {
    return vectorKeys(frameName, 2, keys);
  }
  XWriter& scaleKeys(const std::string& frameName, const std::vector<XVectorKey>& keys) {
    return vectorKeys(frameName, 1, keys);
  }
  XWriter& rotationKeys(const std::string& frameName, const std::vector<XRotationKey>& keys) {
    std::string body;
    for (size_t i = 0; i < keys.size(); ++i) {
      const auto& q = keys[i].wxyz;
      body += "   " + std::to_string(keys[i].time) + ";4;" + num(q[0]) + "," + num(q[1]) + "," +
              num(q[2]) + "," + num(q[3]) + ";;" + (i + 1 < keys.size() ? ",\n" : ";\n");
    }
    return animation(frameName, 0, keys.size(), body);
  }

  // The whole file: the text header, the meshes and frames, and the
  // animation set when keys were added.
  std::string text() const {
    std::string out = "xof 0303txt 0032\n" + body_;
    if (!animations_.empty()) out += "AnimationSet Anim {\n" + animations_ + "}\n";
    return out;
  }

 private:
  static std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(v));
    return buf;
  }
  static std::string vec(const float* v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += num(v[i]) + ";";
    return s;
  }
  template <typename T, typename F>
  static std::string list(const std::vector<T>& items, F item) {
    std::string s;
    for (size_t i = 0; i < items.size(); ++i)
      s += "  " + item(items[i]) + (i + 1 < items.size() ? ",\n" : ";\n");
    if (items.empty()) s += "  ;\n";
    return s;
  }
  static std::string faceList(const XMesh& m) {
    return std::to_string(m.faces.size()) + ";\n" +
           list(m.faces, [](const std::array<uint32_t, 3>& f) {
             return "3;" + std::to_string(f[0]) + "," + std::to_string(f[1]) + "," +
                    std::to_string(f[2]) + ";";
           });
  }

  void writeMesh(const XMesh& m) {
    std::string s = "Mesh " + m.name + " {\n" + std::to_string(m.vertices.size()) + ";\n";
    s += list(m.vertices, [](const XVertex& v) { return vec(v.position.data(), 3); });
    s += faceList(m);
    if (m.normals) {
      s += "MeshNormals {\n" + std::to_string(m.vertices.size()) + ";\n";
      s += list(m.vertices, [](const XVertex& v) { return vec(v.normal.data(), 3); });
      s += faceList(m) + "}\n";
    }
    if (m.texcoords) {
      s += "MeshTextureCoords {\n" + std::to_string(m.vertices.size()) + ";\n";
      s += list(m.vertices, [](const XVertex& v) { return vec(v.uv.data(), 2); });
      s += "}\n";
    }
    if (!m.materials.empty()) {
      std::vector<uint32_t> fm = m.faceMaterials;
      fm.resize(m.faces.size(), 0);
      s += "MeshMaterialList {\n" + std::to_string(m.materials.size()) + ";\n" +
           std::to_string(fm.size()) + ";\n";
      for (size_t i = 0; i < fm.size(); ++i)
        s += "  " + std::to_string(fm[i]) + (i + 1 < fm.size() ? ",\n" : ";\n");
      if (fm.empty()) s += "  ;\n";
      for (const XMaterial& mat : m.materials) {
        s += "Material {\n  " + vec(mat.color.data(), 4) + ";\n  " + num(mat.power) + ";\n  " +
             vec(mat.specular.data(), 3) + ";\n  " + vec(mat.emissive.data(), 3) + ";\n";
        if (!mat.texture.empty()) s += "  TextureFilename { \"" + mat.texture + "\"; }\n";
        s += "}\n";
      }
      s += "}\n";
    }
    s += "}\n";
    body_ += s;
  }

  void writeFrame(const XFrame& f) {
    body_ += "Frame " + f.name +
             " {\nFrameTransformMatrix {\n1.0,0.0,0.0,0.0,\n0.0,1.0,0.0,0.0,\n"
             "0.0,0.0,1.0,0.0,\n" +
             num(f.translation[0]) + "," + num(f.translation[1]) + "," + num(f.translation[2]) +
             ",1.0;;\n}\n";
    for (const XMesh& m : f.meshes) writeMesh(m);
    for (const XFrame& c : f.children) writeFrame(c);
    body_ += "}\n";
  }

  XWriter& vectorKeys(const std::string& frameName, int type, const std::vector<XVectorKey>& keys) {
    std::string body;
    for (size_t i = 0; i < keys.size(); ++i)
      body += "   " + std::to_string(keys[i].time) + ";3;" + num(keys[i].value[0]) + "," +
              num(keys[i].value[1]) + "," + num(keys[i].value[2]) + ";;" +
              (i + 1 < keys.size() ? ",\n" : ";\n");
    return animation(frameName, type, keys.size(), body);
  }
  XWriter& animation(const std::string& frameName, int type, size_t count,
                     const std::string& body) {
    animations_ += "Animation {\n {" + frameName + "}\n AnimationKey {\n  " + std::to_string(type) +
                   ";\n  " + std::to_string(count) + ";\n" + body + " }\n}\n";
    return *this;
  }

  std::string body_;
  std::string animations_;
};

}  // namespace vorn_test
