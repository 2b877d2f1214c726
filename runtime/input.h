// Key and mouse queries over the state that the event receiver keeps. Key
// codes are the engine's, equal to the Windows virtual-key codes.
#pragma once

#include <irrlicht.h>

irr::u8 vnIsKeyDown(irr::s32 keyCode);
// 1 for the left button, plus 2 for the right one.
irr::s32 vnGetMouseButtons();
irr::s32 vnGetMouseX();
irr::s32 vnGetMouseY();
// The wheel sum truncated toward zero.
irr::s32 vnGetMouseWheel();

irr::s32 vnKeyEnter();
irr::s32 vnKeySpace();
irr::s32 vnKeyShift();
irr::s32 vnKeyArrowRight();
irr::s32 vnKeyArrowLeft();
irr::s32 vnKeyArrowDown();
irr::s32 vnKeyArrowUp();
irr::s32 vnMouseButtons();
irr::s32 vnMouseX();
irr::s32 vnMouseY();
irr::s32 vnMouseWheel();
