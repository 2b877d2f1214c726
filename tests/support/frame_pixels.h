// Reads the pixels of the frame just drawn by the engine's OpenGL driver.
//
// Mesa's software renderer on Xvfb returns black for front-buffer reads, so
// the frame is read from the back buffer, which keeps its contents after the
// buffer swap there. Rows come top to bottom, as on screen.
#pragma once

#include <GL/gl.h>
#include <irrlicht.h>

#include <vector>

namespace vorn_test {

struct FramePixels {
  irr::u32 width = 0;
  irr::u32 height = 0;
  std::vector<irr::u8> rgba;  // top row first

  irr::video::SColor at(irr::u32 x, irr::u32 y) const {
    const irr::u8* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return irr::video::SColor(p[3], p[0], p[1], p[2]);
  }
};

inline FramePixels readFramePixels(irr::video::IVideoDriver* driver) {
  FramePixels frame;
  frame.width = driver->getScreenSize().Width;
  frame.height = driver->getScreenSize().Height;
  std::vector<irr::u8> bottomUp(static_cast<size_t>(frame.width) * frame.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  frame.rgba.resize(bottomUp.size());
  const size_t row = static_cast<size_t>(frame.width) * 4;
  for (irr::u32 y = 0; y < frame.height; ++y) {
    std::copy_n(&bottomUp[(frame.height - 1 - y) * row], row, &frame.rgba[y * row]);
  }
  return frame;
}

}  // namespace vorn_test
