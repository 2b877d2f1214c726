// The event receiver and the input queries, fed with engine events.
#include "event_receiver.h"

#include <gtest/gtest.h>

#include "input.h"

using namespace irr;

namespace {

// Value-initialising SEvent zeroes every field not set here, so modifiers such as Control are
// false.
SEvent keyEvent(EKEY_CODE key, bool down, bool shift) {
  SEvent event{};
  event.EventType = EET_KEY_INPUT_EVENT;
  event.KeyInput.Key = key;
  event.KeyInput.PressedDown = down;
  event.KeyInput.Shift = shift;
  return event;
}

// buttons is a bitmask of EMBSM flags; wheel stays 0 unless a wheel step is given.
SEvent mouseEvent(EMOUSE_INPUT_EVENT kind, s32 x, s32 y, u32 buttons, f32 wheel = 0.0f) {
  SEvent event{};
  event.EventType = EET_MOUSE_INPUT_EVENT;
  event.MouseInput.Event = kind;
  event.MouseInput.X = x;
  event.MouseInput.Y = y;
  event.MouseInput.ButtonStates = buttons;
  event.MouseInput.Wheel = wheel;
  return event;
}

class Input : public testing::Test {
 protected:
  // Every test starts from a receiver that has seen nothing.
  void SetUp() override { TheEventReceiver = MyEventReceiver(); }

  // Every event is checked to return false, so the receiver never marks an event as handled.
  static void send(const SEvent& event) { EXPECT_FALSE(TheEventReceiver.OnEvent(event)); }
};

}  // namespace

TEST_F(Input, EveryQueryIsZeroBeforeAnyEvent) {
  for (s32 code = 0; code < 256; ++code) {
    EXPECT_EQ(vnIsKeyDown(code), 0) << code;
  }
  EXPECT_EQ(vnKeyEnter() + vnKeySpace() + vnKeyShift(), 0);
  EXPECT_EQ(vnKeyArrowLeft() + vnKeyArrowRight() + vnKeyArrowUp() + vnKeyArrowDown(), 0);
  EXPECT_EQ(vnMouseButtons(), 0);
  EXPECT_EQ(vnMouseX(), 0);
  EXPECT_EQ(vnMouseY(), 0);
  EXPECT_EQ(vnMouseWheel(), 0);
}

TEST_F(Input, KeysFollowTheirPressAndRelease) {
  struct Case {
    EKEY_CODE key;
    s32 (*query)();
  };
  // Each named query is paired with the key code it must follow, and is checked both directly and
  // through vnIsKeyDown.
  const Case cases[] = {{KEY_RETURN, vnKeyEnter},     {KEY_SPACE, vnKeySpace},
                        {KEY_RIGHT, vnKeyArrowRight}, {KEY_LEFT, vnKeyArrowLeft},
                        {KEY_DOWN, vnKeyArrowDown},   {KEY_UP, vnKeyArrowUp}};
  for (const Case& c : cases) {
    send(keyEvent(c.key, true, false));
    EXPECT_EQ(c.query(), 1) << c.key;
    EXPECT_EQ(vnIsKeyDown(c.key), 1) << c.key;
    send(keyEvent(c.key, false, false));
    EXPECT_EQ(c.query(), 0) << c.key;
  }
}

// Shift comes from the Shift flag of the latest key event, not from the shift key's own state:
// releasing A with the flag false clears vnKeyShift while KEY_LSHIFT is still recorded as down.
TEST_F(Input, ShiftFollowsTheModifierOfEveryKeyEvent) {
  send(keyEvent(KEY_LSHIFT, true, true));
  EXPECT_EQ(vnKeyShift(), 1);
  send(keyEvent(KEY_KEY_A, true, true));
  EXPECT_EQ(vnKeyShift(), 1);
  EXPECT_EQ(vnIsKeyDown(KEY_KEY_A), 1);
  send(keyEvent(KEY_KEY_A, false, false));
  EXPECT_EQ(vnKeyShift(), 0);
  EXPECT_EQ(vnIsKeyDown(KEY_LSHIFT), 1);
}

TEST_F(Input, EveryKeyCodeTheEngineReportsHasItsFlag) {
  // Unknown X11 keys arrive under their X key code, up to 255.
  send(keyEvent(static_cast<EKEY_CODE>(255), true, false));
  EXPECT_EQ(vnIsKeyDown(255), 1);
  EXPECT_EQ(vnIsKeyDown(254), 0);
  send(keyEvent(static_cast<EKEY_CODE>(255), false, false));
  EXPECT_EQ(vnIsKeyDown(255), 0);
  // 256 and -1 lie outside the 0 to 255 flags and read as 0.
  EXPECT_EQ(vnIsKeyDown(256), 0);
  EXPECT_EQ(vnIsKeyDown(-1), 0);
}

TEST_F(Input, MouseButtonsAndPositionComeFromTheLastMouseEvent) {
  // Buttons are taken from the latest event's ButtonStates, not accumulated. Only the left (1) and
  // right (2) bits count, so right plus middle (2|4) later reads 2.
  send(mouseEvent(EMIE_LMOUSE_PRESSED_DOWN, 10, 20, EMBSM_LEFT));
  send(mouseEvent(EMIE_RMOUSE_PRESSED_DOWN, 11, 21, EMBSM_LEFT | EMBSM_RIGHT));
  EXPECT_EQ(vnMouseButtons(), 3);
  EXPECT_EQ(vnGetMouseButtons(), 3);
  send(mouseEvent(EMIE_MOUSE_MOVED, 300, 7, EMBSM_LEFT));
  EXPECT_EQ(vnMouseButtons(), 1);
  EXPECT_EQ(vnMouseX(), 300);
  EXPECT_EQ(vnMouseY(), 7);
  send(mouseEvent(EMIE_MOUSE_MOVED, 5, 6, EMBSM_RIGHT | EMBSM_MIDDLE));
  EXPECT_EQ(vnMouseButtons(), 2);
  EXPECT_EQ(vnGetMouseX(), 5);
  EXPECT_EQ(vnGetMouseY(), 6);
}

TEST_F(Input, WheelSumsItsStepsAndTruncatesTowardZero) {
  struct Case {
    f32 step;
    s32 wheel;
  };
  // Running sums: -0.9, -1.8, -2.7, 0.0, 2.7.
  const Case cases[] = {{-0.9f, 0}, {-0.9f, -1}, {-0.9f, -2}, {2.7f, 0}, {2.7f, 2}};
  for (const Case& c : cases) {
    send(mouseEvent(EMIE_MOUSE_WHEEL, 1, 2, 0, c.step));
    // wheelSum is printed on failure to show the running float behind the truncated value, e.g.
    // -2.7 reading -2.
    EXPECT_EQ(vnGetMouseWheel(), c.wheel) << TheEventReceiver.wheelSum;
    EXPECT_EQ(vnMouseWheel(), c.wheel);
  }
  // A mouse move leaves the sum alone.
  send(mouseEvent(EMIE_MOUSE_MOVED, 1, 2, 0, 5.0f));
  EXPECT_EQ(vnGetMouseWheel(), 2);
}

TEST_F(Input, OtherEventsChangeNothing) {
  // A user event with all data set to -1 must leave keys, buttons, position and wheel at zero.
  SEvent event{};
  event.EventType = EET_USER_EVENT;
  event.UserEvent.UserData1 = -1;
  event.UserEvent.UserData2 = -1;
  send(event);
  EXPECT_EQ(vnMouseButtons() + vnMouseX() + vnMouseY() + vnMouseWheel(), 0);
  for (s32 code = 0; code < 256; ++code) {
    EXPECT_EQ(vnIsKeyDown(code), 0) << code;
  }
}
