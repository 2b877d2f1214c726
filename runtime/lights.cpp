// Lights under ids and the list of visible lights.
#include "lights.h"

#include <cstdio>
#include <cstdlib>

#include "app_state.h"

using namespace irr;

namespace {

// Point and spot lights reach as far as any scene goes until a range is set.
constexpr f32 kUnlimitedRange = 1e7f;

// The first visible light, null when none is visible.
vnLight* firstVisible = nullptr;

// Null both before the light table exists and for an id without a record; this is what lets every
// id operation below skip silently.
vnLight* lightGet(s32 id) {
  IdList* list = vnApp()->lightList;
  return list ? static_cast<vnLight*>(vnListGet(list, id)) : nullptr;
}

// Walks to the tail on each append, so the list keeps the order of becoming visible: showing A
// then B, hiding A and showing it again gives B, A.
void appendVisible(vnLight* light) {
  light->next = nullptr;
  if (!firstVisible) {
    light->prev = nullptr;
    firstVisible = light;
    return;
  }
  vnLight* last = firstVisible;
  while (last->next) {
    last = last->next;
  }
  last->next = light;
  light->prev = last;
}

// The record's own links stay; they are set again when it is appended.
void unlinkVisible(vnLight* light) {
  // Unlinking the head moves firstVisible on to the next record, which then carries the ambient
  // colour.
  if (light->prev) {
    light->prev->next = light->next;
  } else {
    firstVisible = light->next;
  }
  if (light->next) {
    light->next->prev = light->prev;
  }
}

}  // namespace

void vnLightSetVisibleListed(vnLight* light, u8 visible) {
  // This early return stops a record from being appended twice or unlinked while not linked, so a
  // light shown twice keeps its one place.
  if (light->visible == visible) {
    return;
  }
  light->visible = visible;
  if (visible) {
    appendVisible(light);
    return;
  }
  // The flag is already cleared here, so with an empty list only the message is printed.
  if (!firstVisible) {
    std::printf("ERROR: make the light not visible but no visible light present!\n");
    return;
  }
  unlinkVisible(light);
}

void vnLightCreate(s32 id) {
  vnAppState* app = vnApp();
  if (!app->smgr || !app->lightList) {
    return;
  }
  // calloc zeroes visible and both links, so the vnLightSetVisibleListed call below sees 0 and
  // appends.
  auto* light = static_cast<vnLight*>(std::calloc(1, sizeof(vnLight)));
  if (!light) {
    return;
  }
  light->node = app->smgr->addLightSceneNode(nullptr, core::vector3df(0, 0, 0),
                                             video::SColorf(1, 1, 1, 1), 100.0f, -1);
  if (!light->node) {
    std::free(light);
    return;
  }
  // A bad or taken id (reported by the table) must not leave an unreachable
  // light burning in the scene and in the visible list.
  if (vnListAdd(app->lightList, id, light) != 0) {
    light->node->remove();
    std::free(light);
    return;
  }
  // The light joins the visible list only after its id is registered, so a failed add never leaves
  // it linked.
  vnLightSetVisibleListed(light, 1);
}

void vnLightSetDirectional(s32 id) {
  if (vnLight* light = lightGet(id)) {
    // The radius is left as it was.
    light->node->setLightType(video::ELT_DIRECTIONAL);
  }
}

void vnLightSetSpot(s32 id, f32 innerCone, f32 outerCone) {
  if (vnLight* light = lightGet(id)) {
    light->node->setLightType(video::ELT_SPOT);
    video::SLight& data = light->node->getLightData();
    data.InnerCone = innerCone;
    data.OuterCone = outerCone;
    // This replaces any range set earlier, so vnLightSetRange must come after the type to limit a
    // spot light.
    data.Radius = kUnlimitedRange;
  }
}

void vnLightSetPoint(s32 id) {
  if (vnLight* light = lightGet(id)) {
    light->node->setLightType(video::ELT_POINT);
    light->node->getLightData().Radius = kUnlimitedRange;
  }
}

void vnLightSetRange(s32 id, f32 radius) {
  if (vnLight* light = lightGet(id)) {
    light->node->getLightData().Radius = radius;
  }
}

void vnLightSetColor(s32 id, u32 argb) {
  if (vnLight* light = lightGet(id)) {
    light->node->getLightData().DiffuseColor = video::SColorf(video::SColor(argb));
  }
}

void vnLightShow(s32 id) {
  if (vnLight* light = lightGet(id)) {
    light->node->setVisible(true);
    // The node's visibility and list membership change together.
    vnLightSetVisibleListed(light, 1);
  }
}

void vnLightHide(s32 id) {
  if (vnLight* light = lightGet(id)) {
    light->node->setVisible(false);
    vnLightSetVisibleListed(light, 0);
  }
}

void vnLightFree(s32 id) {
  if (vnLight* light = lightGet(id)) {
    // The record is unlinked before it is freed, so the list never points at freed memory.
    // lightGet has already found a record under the id, so the removal below succeeds.
    vnLightSetVisibleListed(light, 0);
    light->node->remove();
    std::free(light);
    vnListRemove(vnApp()->lightList, id);
  }
}

void vnLightSetPosition(s32 id, f32 x, f32 y, f32 z) {
  if (vnLight* light = lightGet(id)) {
    light->node->setPosition(core::vector3df(x, y, z));
  }
}

void vnLightSetRotation(s32 id, f32 x, f32 y, f32 z) {
  if (vnLight* light = lightGet(id)) {
    light->node->setRotation(core::vector3df(x, y, z));
  }
}

void vnLightSetAmbient(u32 argb) {
  // Only the head's node gets the colour; if that light is hidden or freed, the next head keeps
  // whatever ambient colour it already had.
  if (firstVisible) {
    firstVisible->node->getLightData().AmbientColor = video::SColorf(video::SColor(argb));
  }
}

scene::ILightSceneNode* vnLightNthVisible(s32 n) {
  if (n < 0) {
    return nullptr;
  }
  vnLight* light = firstVisible;
  // Stops at the end of the list: with two visible lights, n = 2 runs off the tail and yields
  // null.
  for (s32 i = 0; i < n && light; ++i) {
    light = light->next;
  }
  return light ? light->node : nullptr;
}

void vnSetBackdropColor(u32 argb) { vnSetClearColor(argb); }

u32 vnColorMake(s32 red, s32 green, s32 blue) {
  // The mask also folds negative values: red -1 becomes 255, so (-1, 0, 0) gives 0xFFFF0000.
  return 0xFF000000u | (static_cast<u32>(red) & 0xFFu) << 16 |
         (static_cast<u32>(green) & 0xFFu) << 8 | (static_cast<u32>(blue) & 0xFFu);
}
