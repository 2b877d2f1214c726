/*
 * Answers key and mouse queries from the state held by the global event receiver, so results
 * reflect the last events it handled; nothing here polls the device. Key queries return 1 or 0.
 * The vnKey* and vnMouse* functions forward to the general queries.
 */
#include "input.h"

#include "event_receiver.h"

irr::u8 vnIsKeyDown(irr::s32 keyCode) {
  // Out-of-range codes such as -1 read as not pressed instead of indexing the receiver's key
  // state.
  if (keyCode < 0 || keyCode >= irr::KEY_KEY_CODES_COUNT) {
    return 0;
  }
  return TheEventReceiver.IsKeyDown(static_cast<irr::EKEY_CODE>(keyCode)) ? 1 : 0;
}

irr::s32 vnGetMouseButtons() {
  // Both buttons held gives 3.
  return (TheEventReceiver.leftButton ? 1 : 0) + (TheEventReceiver.rightButton ? 2 : 0);
}

irr::s32 vnGetMouseX() { return TheEventReceiver.mouseX; }

irr::s32 vnGetMouseY() { return TheEventReceiver.mouseY; }

// A sum of 2.7 reads as 2 and -1.5 as -1.
irr::s32 vnGetMouseWheel() { return static_cast<irr::s32>(TheEventReceiver.wheelSum); }

irr::s32 vnKeyEnter() { return vnIsKeyDown(irr::KEY_RETURN); }

irr::s32 vnKeySpace() { return vnIsKeyDown(irr::KEY_SPACE); }

irr::s32 vnKeyShift() { return vnIsKeyDown(irr::KEY_SHIFT); }

irr::s32 vnKeyArrowRight() { return vnIsKeyDown(irr::KEY_RIGHT); }

irr::s32 vnKeyArrowLeft() { return vnIsKeyDown(irr::KEY_LEFT); }

irr::s32 vnKeyArrowDown() { return vnIsKeyDown(irr::KEY_DOWN); }

irr::s32 vnKeyArrowUp() { return vnIsKeyDown(irr::KEY_UP); }

irr::s32 vnMouseButtons() { return vnGetMouseButtons(); }

irr::s32 vnMouseX() { return vnGetMouseX(); }

irr::s32 vnMouseY() { return vnGetMouseY(); }

irr::s32 vnMouseWheel() { return vnGetMouseWheel(); }
