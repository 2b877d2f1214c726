// The frame front end: the renderer's lifetime and the drawing of one frame,
// through the light pre-pass renderer or as a plain frame.
#pragma once

#include <irrlicht.h>

struct vnAppState;

// Empties the text queue; with enable set, creates the renderer. Returns 0,
// or -1 when the renderer cannot be created.
irr::s32 vnRendererCreate(vnAppState* app, irr::u8 enable);
void vnRendererDestroy(vnAppState* app);
// Draws one frame: through the renderer when the flag is set and a renderer
// exists, else the plain frame.
void vnRenderFrame(vnAppState* app, irr::u8 lightPrePass);
// The application's one drawing call per frame.
void vnDrawFrame();
// The engine draws the scene by itself: cleared with the clear colour, then
// the scene, the GUI and the queued texts.
void vnRenderFramePlain(vnAppState* app);
