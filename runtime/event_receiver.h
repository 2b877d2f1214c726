// The one receiver of the engine's input events. It keeps the state that the
// input queries read: key flags, mouse buttons and position, wheel sum.
#pragma once

#include <irrlicht.h>

class MyEventReceiver : public irr::IEventReceiver {
 public:
  MyEventReceiver();
  ~MyEventReceiver() override;
  // Records key and mouse events; always returns false, so that the engine
  // goes on handling every event itself (first-person camera, GUI).
  bool OnEvent(const irr::SEvent& event) override;
  // The flag of the key code; false for a code outside the table.
  virtual bool IsKeyDown(irr::EKEY_CODE keyCode) const;

  bool leftButton;
  bool rightButton;
  irr::s32 mouseX;
  irr::s32 mouseY;
  irr::f32 wheelSum;  // sum of all wheel steps since construction
  // One flag per key code the engine can report (0 to 255): true while held.
  bool keyIsDown[irr::KEY_KEY_CODES_COUNT];
};

// Handed to the engine device when the display opens.
extern MyEventReceiver TheEventReceiver;
