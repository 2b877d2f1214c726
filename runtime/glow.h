// The renderer's post-process: the scene's glow (the frame shrunk into a
// half-size target, weighted by its alpha, blurred across and down and added
// back) and the depth-of-field step, which does nothing.
#pragma once

struct vnAppState;
struct lppCtx_s;

// Runs the glow when the scene's glow is on with an intensity that is not 0,
// then the depth-of-field step when the camera asks for it.
void vnLppPostProcess(vnAppState* app, lppCtx_s* ctx);
// The glow chain over the back buffer and the half-size targets.
void vnLppGlow(vnAppState* app, lppCtx_s* ctx);
// The depth-of-field step: nothing.
void vnLppDof(vnAppState* app, lppCtx_s* ctx);
