// The text overlay: up to three short texts queued for the next frame.
#pragma once

#include <irrlicht.h>

struct vnAppState;

void vnTextPrintAt(irr::s32 x, irr::s32 y, const char* text);
// Queues the text (at most 511 characters; longer text is cut) with its
// top-left corner at (x, y). Texts after the third of a frame are not drawn.
void vnTextPrint(irr::s32 x, irr::s32 y, const char* text);
// Draws the queued texts in opaque white with the record's font and empties
// the queue.
void vnTextDrawAll(vnAppState* app);
void vnTextClear();
