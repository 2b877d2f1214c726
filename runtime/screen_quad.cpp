// The full-screen quad of the renderer's screen passes.
#include "screen_quad.h"

using namespace irr;

namespace {

// Two triangles over the screen in clip space; texture coordinates (0, 0)
// at the top left.
struct QuadCorner {
  f32 x, y, u, v;
};
constexpr QuadCorner kCorners[6] = {{-1, -1, 0, 1}, {-1, 1, 0, 0},  {1, 1, 1, 0},
                                    {1, -1, 1, 1},  {-1, -1, 0, 1}, {1, 1, 1, 0}};
constexpr u16 kIndices[6] = {0, 1, 2, 3, 4, 5};

}  // namespace

CScreenQuad::CScreenQuad() {
  for (u32 i = 0; i < 6; ++i) {
    const QuadCorner& c = kCorners[i];
    Vertices[i] = video::S3DVertex(c.x, c.y, 0, 0, 0, 1, video::SColor(0), c.u, c.v);
  }
  Material.Wireframe = false;
  Material.Lighting = false;
  Material.ZWriteEnable = false;
}

void CScreenQuad::render(video::IVideoDriver* driver) {
  driver->setMaterial(Material);
  driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
  driver->drawIndexedTriangleList(Vertices, 6, kIndices, 2);
}

video::SMaterial& CScreenQuad::getMaterial() { return Material; }
