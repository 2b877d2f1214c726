// The files a scene load reads, told without a display: what the scene and
// the meshes, surfaces, shader files and emitters it names lead the load to
// open, found by the same names and rules as the load, so that a packer can
// carry them.
#pragma once

#include <memory>
#include <string>
#include <vector>

// One file that loading a scene reads or tries.
struct vnSceneFile {
  // As the load opens it: relative to the current folder, or absolute.
  std::string path;
  // False for a file the load only tries and goes on without (a terrain's
  // raw or image height map, its colour and detail textures).
  bool required;
};

// Lists the files of scenes, one after another. The meshes are read by the
// engine's mesh loader on a device of its own without a display, which finds
// names as the player's does (in any letter case) and reads each mesh once
// for all the scenes; the textures their materials name are the files it
// finds, known by name only: no image is decoded. A texture it does not find
// is reported on standard error with the mesh.
class vnSceneFilesReader {
 public:
  vnSceneFilesReader();
  ~vnSceneFilesReader();
  vnSceneFilesReader(const vnSceneFilesReader&) = delete;
  vnSceneFilesReader& operator=(const vnSceneFilesReader&) = delete;

  // Lists the files that loading the scene (a name in the current folder,
  // the scene's folder as the load runs in it) reads: the scene file, each
  // object's mesh (or its terrain's files) and the textures the mesh's
  // materials name, the surfaces' images, their shader files with the
  // textures and cube-map faces the annotation names, and the particle
  // images. False when the scene cannot be opened; the scene file is listed
  // all the same.
  bool list(const char* sceneFile, std::vector<vnSceneFile>* files);

  // The engine device that reads the meshes; defined with the reader.
  class MeshReader;

 private:
  std::unique_ptr<MeshReader> meshes_;
};
