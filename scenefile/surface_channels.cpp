/*
 * Names the surface channels as text, indexed by SurfaceChannel.
 */
#include "surface_state.h"

// Entries follow the enum order, so the entry at SURFACE_IOR is "IOR". A surplus entry fails to
// compile, while a missing one would leave a null at the end.
const char *const vnSurfaceChannelNames[SURFACE_CHANNEL_COUNT] = {
    "BaseColor",           "Luminosity",          "Diffuse",            "Specularity",
    "Reflectivity",        "Transparency",        "Translucency",       "IOR",
    "Bump",                "Glossiness",          "SpecialBuffer1",     "SpecialBuffer2",
    "SpecialBuffer3",      "SpecialBuffer4",      "DiffuseSharpness",   "BumpDropoff",
    "SmoothingAngle",      "ReflectionSeamAngle", "RefractionSeamAngle", "ReflectionBlurring",
    "RefractionBlurring",  "ColorFilter",         "ColorHighlights",    "AdditiveTransparency",
    "AlphaValue",          "GlowValue",           "LineColor",          "LineSize",
    "AlphaOptions",        "ReflectionOptions",   "RefractionOptions",  "Sidedness",
    "ExcludeFromVStack",   "Glow",                "RenderOutlines",     "ReflectionImage",
    "RefractionImage",     "VertexColoring",      "VertexNormal",
};
