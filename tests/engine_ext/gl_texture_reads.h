// Reads textures of the engine's OpenGL driver back with plain OpenGL.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <irrlicht.h>

#include <vector>

namespace vorn_test {

// The GL name the driver binds for the texture on stage 0 (binding is the
// query: GL_TEXTURE_BINDING_2D or GL_TEXTURE_BINDING_CUBE_MAP). The texture
// stays bound there.
inline GLuint boundTextureName(irr::video::IVideoDriver* driver, irr::video::ITexture* texture,
                               GLenum binding) {
  irr::video::SMaterial material;
  material.Lighting = false;
  material.setTexture(0, texture);
  driver->setMaterial(material);
  glActiveTexture(GL_TEXTURE0);
  GLint name = 0;
  glGetIntegerv(binding, &name);
  return static_cast<GLuint>(name);
}

// Texels of one level-0 image (a 2D texture or a cube face, by target) as
// 32-bit ARGB values, row 0 first.
inline std::vector<irr::u32> readArgbTexels(GLenum target, irr::u32 width, irr::u32 height) {
  std::vector<irr::u32> texels(static_cast<size_t>(width) * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(target, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
  return texels;
}

// Texels as 16-bit A1R5G5B5 values, row 0 first.
inline std::vector<irr::u16> readA1R5G5B5Texels(GLenum target, irr::u32 width, irr::u32 height) {
  std::vector<irr::u16> texels(static_cast<size_t>(width) * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 2);
  glGetTexImage(target, 0, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, texels.data());
  return texels;
}

}  // namespace vorn_test
