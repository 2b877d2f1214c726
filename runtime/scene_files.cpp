// The files a scene load reads: the scene's names run through the load's own
// naming rules, and its meshes read by the engine's mesh loader.
#include "scene_files.h"

#include <cstdio>
#include <memory>
#include <set>

#include "engine_file_names.h"
#include "files.h"
#include "helpers.h"
#include "objects.h"
#include "path_resolver.h"
#include "scene_source.h"
#include "shader_file.h"
#include "shader_material.h"
#include "surface_state.h"
#include "surfaces.h"
#include "terrain.h"

namespace {

// Passes the engine's warnings and errors about the mesh being read to
// standard error with the mesh's name (a texture the mesh names that the
// loader cannot find among them); the rest of its log is left out.
class MeshLog : public irr::IEventReceiver {
 public:
  bool OnEvent(const irr::SEvent& event) override {
    if (event.EventType != irr::EET_LOG_TEXT_EVENT) return false;
    if (event.LogEvent.Level >= irr::ELL_WARNING) {
      std::fprintf(stderr, "vnSceneFilesReader: %s: %s\n", mesh.c_str(), event.LogEvent.Text);
    }
    return true;
  }
  std::string mesh;
};

struct DeviceDrop {
  void operator()(irr::IrrlichtDevice* device) const { device->drop(); }
};

// Takes every file as an image of one pixel without reading it: a mesh's
// textures are wanted by name only, so no header, however many pixels it
// claims, leads to decoding or allocating anything.
class NameOnlyImages : public irr::video::IImageLoader {
 public:
  explicit NameOnlyImages(irr::video::IVideoDriver* driver) : driver_(driver) {}
  bool isALoadableFileExtension(const irr::io::path&) const override { return true; }
  bool isALoadableFileFormat(irr::io::IReadFile*) const override { return true; }
  irr::video::IImage* loadImage(irr::io::IReadFile*) const override {
    return driver_->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(1, 1));
  }

 private:
  irr::video::IVideoDriver* driver_;
};

}  // namespace

// The engine without a display: its file system and mesh loaders, with
// images taken by name only.
class vnSceneFilesReader::MeshReader {
 public:
  MeshReader() {
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.LoggingLevel = irr::ELL_WARNING;
    parameters.EventReceiver = &log_;
    device_.reset(irr::createDeviceEx(parameters));
    if (!device_) return;
    vnEngineFindNamesInAnyCase(device_->getFileSystem());
    irr::video::IVideoDriver* driver = device_->getVideoDriver();
    // The driver tries the loader added last first.
    NameOnlyImages* images = new NameOnlyImages(driver);
    driver->addExternalImageLoader(images);
    images->drop();
  }

  // Adds the files of the textures that the mesh's materials name, as the
  // mesh loader found them (absolute paths). A missing mesh is left to the
  // caller, who reports the file; one that does not load is read and
  // reported once.
  void addTextures(const std::string& meshPath, std::vector<vnSceneFile>* files) {
    if (!device_ || !vnIsRegularFile(vnResolvePath(meshPath.c_str()))) return;
    if (unreadable_.count(meshPath)) return;
    log_.mesh = meshPath;
    irr::scene::IAnimatedMesh* mesh = device_->getSceneManager()->getMesh(meshPath.c_str());
    if (!mesh) {
      unreadable_.insert(meshPath);
      return;
    }
    for (irr::u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
      const irr::video::SMaterial& material = mesh->getMeshBuffer(b)->getMaterial();
      for (irr::u32 layer = 0; layer < irr::video::MATERIAL_MAX_TEXTURES; ++layer) {
        if (const irr::video::ITexture* texture = material.getTexture(layer)) {
          files->push_back({texture->getName().getPath().c_str(), true});
        }
      }
    }
  }

 private:
  MeshLog log_;
  std::unique_ptr<irr::IrrlichtDevice, DeviceDrop> device_;
  // Meshes the loader could not read; the engine keeps the others.
  std::set<std::string> unreadable_;
};

namespace {

void addShader(const SurfaceState& surface, std::vector<vnSceneFile>* files) {
  const char* name = surface.shaderName ? surface.shaderName : "";
  shaderCtx_s* shader = vnIrrShaderCreate(name, nullptr);
  if (!shader) {
    // The name as given: the packer reports it as a file it cannot find.
    files->push_back({vnNativePath(name), true});
    return;
  }
  files->push_back({vnLocateFile(shader->vertexFile), true});
  files->push_back({vnLocateFile(shader->pixelFile), true});
  for (irr::s32 slot = 0; slot < kShaderTextureSlots; ++slot) {
    if (!vnIrrShaderTextureUsed(shader, slot)) continue;
    const char* texture = vnIrrShaderTextureName(shader, slot);
    if (!texture) continue;
    if (vnIrrShaderTextureIsCube(shader, slot)) {
      std::string faces[kCubeMapFaces];
      if (vnCubeMapFaceNames(texture, faces)) {
        for (const std::string& face : faces) files->push_back({face, true});
      }
      continue;
    }
    irr::s32 channel = 0;
    const char* image = nullptr;
    // A channel named by reference is the surface's own image, listed with it.
    if (vnSurfaceChannelFind(&surface, texture, &channel, &image) == 0) {
      files->push_back({vnNativePath(texture), true});
    }
  }
  vnIrrShaderFree(shader);
}

void addSurfaces(SceneSource* source, irr::s32 object, std::vector<vnSceneFile>* files) {
  const ObjectFuncs* objects = source->ObjectFuncs;
  std::vector<SurfaceState> states(SURFACE_STATE_MAX);
  objects->surfacesAt(source, object, states.data(), 0.0f);
  irr::s32 count = objects->surfaceCount(source, object);
  if (count > SURFACE_STATE_MAX) count = SURFACE_STATE_MAX;
  for (irr::s32 s = 0; s < count; ++s) {
    const SurfaceState& surface = states[static_cast<size_t>(s)];
    for (const SurfaceChannelState& channel : surface.channels) {
      if (vnSurfaceChannelHasImage(channel)) {
        files->push_back({vnNativePath(channel.textureImage), true});
      }
    }
    if (surface.hasShader) addShader(surface, files);
  }
}

void addObject(SceneSource* source, irr::s32 object, vnSceneFilesReader::MeshReader* meshes,
               std::vector<vnSceneFile>* files) {
  const ObjectFuncs* objects = source->ObjectFuncs;
  if (objects->isEmpty(source, object) != 0) return;
  const std::string meshName = objects->meshFileName(source, object);
  if (meshName.empty()) return;
  if (vnIsTerrain(meshName.c_str())) {
    vnTerrainFiles terrain;
    if (vnTerrainFileNames(meshName.c_str(), &terrain)) {
      for (const char* name :
           {terrain.heightRaw, terrain.heightImage, terrain.colorTexture, terrain.detailTexture}) {
        files->push_back({vnNativePath(name), false});
      }
    }
  } else {
    const std::string path = vnObjectMeshPath(meshName.c_str());
    if (!path.empty()) {
      files->push_back({path, true});
      meshes->addTextures(path, files);
    }
  }
  addSurfaces(source, object, files);
}

}  // namespace

vnSceneFilesReader::vnSceneFilesReader() : meshes_(new MeshReader) {}

vnSceneFilesReader::~vnSceneFilesReader() = default;

bool vnSceneFilesReader::list(const char* sceneFile, std::vector<vnSceneFile>* files) {
  files->push_back({vnNativePath(sceneFile), true});
  SceneSource* source = vnSceneFileOpen(sceneFile);
  if (!source) return false;
  const irr::s32 objectCount = source->ObjectFuncs->count(source);
  for (irr::s32 i = 0; i < objectCount; ++i) addObject(source, i, meshes_.get(), files);
  const EmitterFuncs* emitters = source->EmitterFuncs;
  const irr::s32 emitterCount = emitters->count(source);
  for (irr::s32 i = 0; i < emitterCount; ++i) {
    if (const char* image = emitters->image(source, i)) {
      files->push_back({vnNativePath(image), true});
    }
  }
  vnSceneFileClose(source);
  return true;
}
