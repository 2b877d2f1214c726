// The loading screen: "loading.png" in the lower right corner on black.
#include "loading_screen.h"

#include "app_state.h"

namespace {

// The loading image's file, looked up by the engine from the current folder.
constexpr char kLoadingImage[] = "loading.png";
// Margin of the image from the right and bottom edges, in percent of the screen.
constexpr irr::u32 kMarginPercent = 5;

irr::video::ITexture* texture = nullptr;
irr::gui::IGUIImage* image = nullptr;

// The image's place before it moves: its size plus the margin away from the
// lower right corner (unsigned arithmetic, as the screen and image sizes are).
irr::core::position2di restingPlace(const vnAppState* app) {
  const irr::core::dimension2du screen = app->driver->getScreenSize();
  const irr::core::dimension2du size = texture->getOriginalSize();
  const irr::u32 x = screen.Width - screen.Width * kMarginPercent / 100 - size.Width;
  const irr::u32 y = screen.Height - screen.Height * kMarginPercent / 100 - size.Height;
  return irr::core::position2di(static_cast<irr::s32>(x), static_cast<irr::s32>(y));
}

// One frame of the GUI alone on black, outside the renderer.
void drawGuiFrame(const vnAppState* app) {
  app->driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
  app->gui->drawAll();
  app->driver->endScene();
}

}  // namespace

irr::s32 vnLoadingShow() {
  vnAppState* app = vnApp();
  if (!app->driver || !app->gui) return 0;
  texture = app->driver->getTexture(kLoadingImage);
  if (texture && !image) {
    image = app->gui->addImage(texture, restingPlace(app), true, nullptr, -1, nullptr);
  }
  drawGuiFrame(app);
  return 0;
}

irr::s32 vnLoadingProgress(irr::s32 percent) {
  vnAppState* app = vnApp();
  if (!app->driver || !app->gui) return 0;
  if (image) {
    const irr::core::position2di place = restingPlace(app);
    image->setRelativePosition(irr::core::position2di(place.X - percent, place.Y));
  }
  drawGuiFrame(app);
  return 0;
}

irr::s32 vnLoadingHide() {
  if (image) {
    image->remove();
    image = nullptr;
  }
  return 0;
}

void vnLoadingRelease() {
  image = nullptr;
  texture = nullptr;
}
