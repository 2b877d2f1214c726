#include "event_receiver.h"

MyEventReceiver TheEventReceiver;

MyEventReceiver::MyEventReceiver()
    : leftButton(false), rightButton(false), mouseX(0), mouseY(0), wheelSum(0.0f), keyIsDown() {}

MyEventReceiver::~MyEventReceiver() = default;

bool MyEventReceiver::OnEvent(const irr::SEvent& event) {
  if (event.EventType == irr::EET_KEY_INPUT_EVENT) {
    const unsigned code = static_cast<unsigned>(event.KeyInput.Key);
    if (code < irr::KEY_KEY_CODES_COUNT) {
      keyIsDown[code] = event.KeyInput.PressedDown;
    }
    // The engine reports the left and right Shift keys under their own
    // codes, so the Shift entry follows the modifier of every key event.
    keyIsDown[irr::KEY_SHIFT] = event.KeyInput.Shift;
  } else if (event.EventType == irr::EET_MOUSE_INPUT_EVENT) {
    if (event.MouseInput.Event == irr::EMIE_MOUSE_WHEEL) {
      wheelSum += event.MouseInput.Wheel;
    }
    mouseX = event.MouseInput.X;
    mouseY = event.MouseInput.Y;
    leftButton = event.MouseInput.isLeftPressed();
    rightButton = event.MouseInput.isRightPressed();
  }
  return false;
}

bool MyEventReceiver::IsKeyDown(irr::EKEY_CODE keyCode) const {
  const unsigned code = static_cast<unsigned>(keyCode);
  return code < irr::KEY_KEY_CODES_COUNT && keyIsDown[code];
}
