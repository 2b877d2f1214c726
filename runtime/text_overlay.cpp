/*
 * Queues texts in one file-level queue and draws them in a single pass each frame. vnTextPrint
 * writes at the slot that count names, and count stops at three, so a fourth and every later text
 * overwrites the fourth slot, which vnTextDrawAll never draws since it stops at count. Drawing
 * empties each drawn text and resets count, and vnTextPrintAt only forwards.
 */
#include "text_overlay.h"

#include <cstring>

#include "app_state.h"

namespace {

const irr::s32 kSlots = 4;  // the fourth takes every text after the third
const irr::s32 kDrawnSlots = 3;
const size_t kTextSize = 512;

struct TextQueue {
  char texts[kSlots][kTextSize];
  irr::s32 x[kSlots];
  irr::s32 y[kSlots];
  irr::s32 count;
};

TextQueue queue;

// Each byte becomes one wide character, as the font expects.
irr::core::stringw widen(const char* text) {
  irr::core::stringw wide;
  for (const char* p = text; *p != '\0'; ++p) {
    // Going through unsigned char keeps bytes above 127 at 128 to 255.
    wide.append(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
  }
  return wide;
}

}  // namespace

void vnTextPrintAt(irr::s32 x, irr::s32 y, const char* text) { vnTextPrint(x, y, text); }

void vnTextPrint(irr::s32 x, irr::s32 y, const char* text) {
  const irr::s32 slot = queue.count;
  std::strncpy(queue.texts[slot], text, kTextSize - 1);
  queue.texts[slot][kTextSize - 1] = '\0';
  queue.x[slot] = x;
  queue.y[slot] = y;
  if (queue.count < kDrawnSlots) {
    ++queue.count;
  }
}

void vnTextDrawAll(vnAppState* app) {
  for (irr::s32 slot = 0; slot < queue.count; ++slot) {
    if (queue.texts[slot][0] != '\0') {
      const irr::core::rect<irr::s32> box(queue.x[slot], queue.y[slot], 512, 60);
      app->font->draw(widen(queue.texts[slot]), box, irr::video::SColor(255, 255, 255, 255), false,
                      false, nullptr);
      queue.texts[slot][0] = '\0';
    }
  }
  queue.count = 0;
}

void vnTextClear() { std::memset(&queue, 0, sizeof queue); }
