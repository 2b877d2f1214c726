// The screen fader over the engine GUI's in-out fader.
#include "fader.h"

#include "app_state.h"

namespace {

// A new fader over the whole screen in the script's 0xRRGGBB colour: the
// engine fader sets the alpha itself, opaque at one end, clear at the other.
irr::gui::IGUIInOutFader* newFader(irr::u32 color) {
  vnFaderDrop();
  vnAppState* app = vnApp();
  if (!app->gui) return nullptr;
  irr::gui::IGUIInOutFader* fader = app->gui->addInOutFader(nullptr, nullptr, -1);
  if (!fader) return nullptr;
  fader->setColor(irr::video::SColor(color));
  app->fader = fader;
  return fader;
}

}  // namespace

void vnFaderDrop() {
  vnAppState* app = vnApp();
  if (!app->fader) return;
  app->fader->remove();
  app->fader = nullptr;
}

void vnFaderIn(irr::u32 fadeLength, irr::u32 color) {
  if (irr::gui::IGUIInOutFader* fader = newFader(color)) fader->fadeIn(fadeLength);
}

void vnFaderOut(irr::u32 fadeLength, irr::u32 color) {
  if (irr::gui::IGUIInOutFader* fader = newFader(color)) fader->fadeOut(fadeLength);
}
