/*
 * Copies the value of one PROP chunk into the record it belongs to. vnBinSceneApplyProperty picks
 * a field table by the id of the holding chunk and, for repeated items, writes to the last record
 * of their array, so a record must be appended before its PROPs arrive. applyField matches the
 * PROP name against entries built with offsetof and writes through the stored offset using the
 * reader that the entry names. applySurfaceProperty fills surface slots, their texture images and
 * their projections instead. Unknown names and holders change nothing.
 */
#include "scene_props.h"

#include <cstddef>
#include <cstring>

#include "chunk_ids.h"
#include "chunk_values.h"
#include "record_arrays.h"

namespace {

// How a record field is read from a PROP, whatever the PROP's type word says.
enum class FieldType { Int, Float, Floats2, Floats3, Ints2, String };

// offset is the byte position of the member within its record.
struct PropField {
  const char *name;
  FieldType type;
  size_t offset;
};

// #member spells the member's name, so a PROP name must match the struct member exactly.
#define FIELD(record, member, type) \
  { #member, FieldType::type, offsetof(record, member) }

const PropField sceneFields[] = {
    FIELD(SceneInfo, frameStart, Int),
    FIELD(SceneInfo, frameEnd, Int),
    FIELD(SceneInfo, framesPerSecond, Float),
    FIELD(SceneInfo, renderOpts, Int),
};

const PropField backdropFields[] = {
    FIELD(Backdrop, type, Int),      FIELD(Backdrop, zenith, Floats3),
    FIELD(Backdrop, sky, Floats3),   FIELD(Backdrop, ground, Floats3),
    FIELD(Backdrop, nadir, Floats3), FIELD(Backdrop, squeeze, Floats2),
};

const PropField processingFields[] = {
    FIELD(Processing, LimitDynamicRange, Int), FIELD(Processing, DitherIntensity, Int),
    FIELD(Processing, AnimatedDither, Int),    FIELD(Processing, ColorSaturation, Float),
    FIELD(Processing, GlowEffect, Int),        FIELD(Processing, GlowIntensity, Float),
    FIELD(Processing, GlowRadius, Float),
};

const PropField objectFields[] = {
    FIELD(ObjectRec, numPoints, Int),
    FIELD(ObjectRec, numPolygons, Int),
    FIELD(ObjectRec, shadowOpts, Int),
    FIELD(ObjectRec, flags, Int),
};

const PropField lightFields[] = {
    FIELD(LightRec, ambient, Floats3), FIELD(LightRec, type, Int),
    FIELD(LightRec, shadowType, Int),  FIELD(LightRec, coneAngles, Floats2),
    FIELD(LightRec, flags, Int),       FIELD(LightRec, range, Float),
    FIELD(LightRec, falloff, Int),     FIELD(LightRec, rawColor, Floats3),
    FIELD(LightRec, intensity, Float), FIELD(LightRec, shadowColor, Floats3),
};

const PropField cameraFields[] = {
    FIELD(CameraRec, zoomFactor, Float),    FIELD(CameraRec, focalLength, Float),
    FIELD(CameraRec, focalDistance, Float), FIELD(CameraRec, fStop, Float),
    FIELD(CameraRec, blurLength, Float),    FIELD(CameraRec, fovAngles, Floats2),
    FIELD(CameraRec, flags, Int),           FIELD(CameraRec, resolution, Ints2),
    FIELD(CameraRec, pixelAspect, Float),   FIELD(CameraRec, separation, Float),
};

const PropField emitterFields[] = {
    FIELD(EmitterRec, GeneratorSize, Floats3),
    FIELD(EmitterRec, CenterPosition, Floats3),
    FIELD(EmitterRec, ParticleLimit, Int),
    FIELD(EmitterRec, Velocity, Floats3),
    FIELD(EmitterRec, Gravity, Floats3),
    FIELD(EmitterRec, BirthRate, Float),
    FIELD(EmitterRec, LifeTime, Floats2),
    FIELD(EmitterRec, Explosion, Float),
    FIELD(EmitterRec, VelocityP, Float),
    FIELD(EmitterRec, StartFrame, Int),
    FIELD(EmitterRec, Fixed, Int),
    FIELD(EmitterRec, Weight, Floats2),
    FIELD(EmitterRec, Resistance, Floats2),
    FIELD(EmitterRec, Size, Floats2),
    FIELD(EmitterRec, HyperVoxelParticleSize, Float),
    FIELD(EmitterRec, HyperVoxelImage, String),
};

#undef FIELD

template <size_t N>
void applyField(const PropField (&fields)[N], void *record, vnStream *stream, int32_t offset) {
  // Stops at the first entry whose name matches; with no match the record is left unchanged.
  const char *name = dumpvorn_ext_prop_get_name(stream, offset);
  for (const PropField &field : fields) {
    if (std::strcmp(name, field.name) != 0) continue;
    char *at = static_cast<char *>(record) + field.offset;
    switch (field.type) {
      case FieldType::Int:
        *reinterpret_cast<int32_t *>(at) = dumpvorn_ext_prop_get_int(stream, offset);
        break;
      case FieldType::Float:
        *reinterpret_cast<float *>(at) = dumpvorn_ext_prop_get_float(stream, offset);
        break;
      case FieldType::Floats2:
      case FieldType::Floats3: {
        // Array members are read element by element through the index argument.
        const int32_t n = field.type == FieldType::Floats2 ? 2 : 3;
        for (int32_t i = 0; i < n; ++i) {
          reinterpret_cast<float *>(at)[i] = dumpvorn_ext_prop_get_float_at(stream, offset, i);
        }
        break;
      }
      case FieldType::Ints2:
        for (int32_t i = 0; i < 2; ++i) {
          // Integer pairs are read as raw words and reinterpreted as signed.
          reinterpret_cast<int32_t *>(at)[i] =
              static_cast<int32_t>(dumpvorn_ext_prop_get_word(stream, offset, i));
        }
        break;
      case FieldType::String:
        *reinterpret_cast<const char **>(at) = dumpvorn_ext_prop_get_string(stream, offset);
        break;
    }
    return;
  }
}

// The surface properties that fill slots, in the order they are tested.
struct SlotProperty {
  const char *name;
  int32_t slot;
  int32_t kind;
};

// The order matters because every slot that is visited gets its kind set; RenderOutlines at slot
// 34 is tested before Sidedness at slot 31.
const SlotProperty slotProperties[] = {
    {"BaseColor", 0, CHANNEL_KIND_VEC3},
    {"Luminosity", 1, CHANNEL_KIND_FLOAT},
    {"Diffuse", 2, CHANNEL_KIND_FLOAT},
    {"Specularity", 3, CHANNEL_KIND_FLOAT},
    {"Reflectivity", 4, CHANNEL_KIND_FLOAT},
    {"Transparency", 5, CHANNEL_KIND_FLOAT},
    {"Translucency", 6, CHANNEL_KIND_FLOAT},
    {"IOR", 7, CHANNEL_KIND_FLOAT},
    {"Bump", 8, CHANNEL_KIND_FLOAT},
    {"Glossiness", 9, CHANNEL_KIND_FLOAT},
    {"GlowValue", 25, CHANNEL_KIND_FLOAT},
    {"LineSize", 27, CHANNEL_KIND_FLOAT},
    {"RenderOutlines", 34, CHANNEL_KIND_INT},
    {"Sidedness", 31, CHANNEL_KIND_INT},
    {"ReflectionSeamAngle", 17, CHANNEL_KIND_FLOAT},
    {"ReflectionOptions", 29, CHANNEL_KIND_INT},
    {"ReflectionImage", 35, CHANNEL_KIND_INT},
};

// True when name is base followed by suffix.
bool isSuffixed(const char *name, const char *base, const char *suffix) {
  // Example: "Diffuse_tex_image" with base "Diffuse" and suffix "_tex_image" is true; "Diffuse"
  // alone is false.
  const size_t length = std::strlen(base);
  return std::strncmp(name, base, length) == 0 && std::strcmp(name + length, suffix) == 0;
}

// Each slot tested takes its kind first, so a property sets the kinds of
// every slot up to the one that takes it.
void applySurfaceProperty(SurfaceRec *surface, vnStream *stream, int32_t offset) {
  const char *name = dumpvorn_ext_prop_get_name(stream, offset);
  for (const SlotProperty &property : slotProperties) {
    SurfaceSlot &slot = surface->slots[property.slot];
    // Example: "Bump" visits BaseColor through Glossiness and sets the kinds of slots 0 to 8
    // before reading into slot 8; a name that matches nothing sets the kinds of all 17 listed
    // slots.
    slot.kind = property.kind;
    if (std::strcmp(name, property.name) == 0) {
      if (property.kind == CHANNEL_KIND_VEC3) {
        for (int32_t i = 0; i < 3; ++i)
          slot.value.f[i] = dumpvorn_ext_prop_get_float_at(stream, offset, i);
      } else if (property.kind == CHANNEL_KIND_FLOAT) {
        // Only word 0 is written; binding later puts the channel offset in word 1.
        slot.value.f[0] = dumpvorn_ext_prop_get_float(stream, offset);
      } else {
        slot.value.i[0] = dumpvorn_ext_prop_get_int(stream, offset);
      }
      return;
    }
    if (isSuffixed(name, property.name, "_tex_image")) {
      slot.textureImage = dumpvorn_ext_prop_get_string(stream, offset);
      return;
    }
    if (isSuffixed(name, property.name, "_tex_proj")) {
      slot.textureProjection = dumpvorn_ext_prop_get_int(stream, offset);
      return;
    }
  }
}

}  // namespace

// holderId is the id of the chunk that holds the PROP.
void vnBinSceneApplyProperty(SceneModel *model, uint32_t holderId, vnStream *stream,
                             int32_t propOffset) {
  switch (holderId) {
    case ID_SCEN:
      applyField(sceneFields, model->sceneInfo, stream, propOffset);
      break;
    case ID_BKDR:
      applyField(backdropFields, model->backdrop, stream, propOffset);
      break;
    case ID_PROC:
      applyField(processingFields, model->processing, stream, propOffset);
      break;
    case ID_OBJE:
      // A PROP that arrives before any object exists is ignored; the same holds for lights,
      // cameras and emitters.
      if (ObjectRec *object = vnLastRecord(model->objects, model->objectCount)) {
        applyField(objectFields, object, stream, propOffset);
      }
      break;
    case ID_LIGH:
      if (LightRec *light = vnLastRecord(model->lights, model->lightCount)) {
        applyField(lightFields, light, stream, propOffset);
      }
      break;
    case ID_CAME:
      if (CameraRec *camera = vnLastRecord(model->cameras, model->cameraCount)) {
        applyField(cameraFields, camera, stream, propOffset);
      }
      break;
    case ID_FXEM:
      if (EmitterRec *emitter = vnLastRecord(model->emitters, model->emitterCount)) {
        applyField(emitterFields, emitter, stream, propOffset);
      }
      break;
    case ID_SURF:
      // Applies to the last surface of the last scene object, so a surface must be appended under
      // its scene object before its PROPs.
      if (SceneObjectRec *sceneObject =
              vnLastRecord(model->sceneObjects, model->sceneObjectCount)) {
        if (SurfaceRec *surface = vnLastRecord(sceneObject->surfaces, sceneObject->surfaceCount)) {
          applySurfaceProperty(surface, stream, propOffset);
        }
      }
      break;
    default:
      break;
  }
}
