// The full-screen quad of the renderer's screen passes: two triangles given
// in clip space and one material whose type and textures the caller sets
// before each draw. It is drawn only with shader materials that pass the
// clip-space position through.
#pragma once

#include <irrlicht.h>

class CScreenQuad final {
 public:
  // Fills the six vertices and an unlit material without depth writes.
  CScreenQuad();
  // Draws the quad with its material and an identity world transform; the
  // view and projection transforms stay as they are.
  virtual void render(irr::video::IVideoDriver* driver);
  virtual irr::video::SMaterial& getMaterial();

 private:
  irr::video::S3DVertex Vertices[6];
  irr::video::SMaterial Material;
};
