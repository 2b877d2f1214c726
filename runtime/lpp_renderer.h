// The light pre-pass renderer. This first form checks what the renderer
// needs of the display and draws plain frames.
#pragma once

struct vnAppState;

struct lppCtx_s {};

// A new renderer for the open display, or null after a message when the
// driver cannot render to a target or the colour depth is not 32 bits.
lppCtx_s* vnLppCreate(vnAppState* app);
void vnLppDestroy(vnAppState* app, lppCtx_s* ctx);
// Draws one whole frame.
void vnLppRender(vnAppState* app, lppCtx_s* ctx);
