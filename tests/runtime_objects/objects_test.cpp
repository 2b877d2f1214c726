// Objects on the null driver: loading static and animated meshes and
// terrains under ids, paths, transforms, frames, sharing, surfaces set-up
// with its limits and tangent rebuild, and what bad files and unknown ids do.
#include <gmock/gmock.h>

#include <filesystem>

#include "app_fixture.h"

using namespace irr;
using ::testing::HasSubstr;
using ::testing::Not;
using vorn_test::blankSurface;
using vorn_test::XFrame;
using vorn_test::XMaterial;
using vorn_test::XWriter;

namespace {

// Fixture on the default null driver. Both helpers write into the temporary folder, which SetUp
// made current, so the bare names they return load by themselves.
class Objects : public vorn_test::AppFixture {
 protected:
  // A quad in frame Root moving from x = 0 at frame 0 to x = 10 at lastKey.
  std::string writeAnimated(const std::string& name, u32 lastKey) {
    // One unit quad in frame Root. Giving the mesh one default material makes sure it has at least
    // one surface for the surface tests.
    XFrame root{"Root", {0, 0, 0}, {vorn_test::xQuad(1)}, {}};
    root.meshes[0].materials = {XMaterial{}};
    XWriter x;
    // Only two position keys, so the engine fills the frames between them. The frame count the
    // tests expect follows from the last key: keys 0 to 30 give frames 0 to 29.
    x.frame(root).positionKeys("Root", {{0, {0, 0, 0}}, {lastKey, {10, 0, 0}}});
    return writeX(name, x);
  }
  // A 257 x 257 raw height map, every sample h(i, j).
  template <typename H>
  void writeRawHeights(const std::string& name, H h, size_t extraBytes = 0) {
    // Each sample becomes two bytes, low byte first, giving 257 * 257 * 2 = 132098 bytes before
    // any extra zero bytes. Bits of h above the sixteenth are lost.
    std::string bytes;
    for (int i = 0; i < 257; ++i)
      for (int j = 0; j < 257; ++j) {
        // For example, h = 0x1234 writes 0x34 and then 0x12.
        const u32 v = h(i, j);
        bytes += static_cast<char>(v & 0xff);
        bytes += static_cast<char>(v >> 8);
      }
    bytes.append(extraBytes, '\0');
    temp.write(name, bytes);
  }
};

// The ".layer1" part of this name still loads as a plain static mesh. Terrain needs the ".terrain"
// form used at the end.
TEST_F(Objects, StaticMeshBecomesAMeshNodeUnderItsId) {
  vnObjectLoad(writeQuad("ship.layer1.x").c_str(), 7);
  ASSERT_EQ(vnObjectExists(7), 1);
  EXPECT_EQ(vnObjectFrameCount(7), 1);
  scene::IMeshSceneNode* node = vnObjectGetMeshNode(7);
  ASSERT_NE(node, nullptr);
  // The node's engine id is the object id. This is what lets the terrain test find its node with
  // getSceneNodeFromId.
  EXPECT_EQ(node->getID(), 7);
  EXPECT_EQ(vnObjectGetAnimatedNode(7), nullptr);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->getParent(), device->getSceneManager()->getRootSceneNode());
  // A static mesh counts as one frame. The extent is the mesh's depth in Z.
  EXPECT_FLOAT_EQ(vnObjectExtentZ(7), 0.0f);  // the quad is flat in Z
}

TEST_F(Objects, AnimatedMeshCountsItsNodeFramesAndShowsTheFrameItIsGiven) {
  // Keys from 0 to 30: thirty frames, 0 to 29, as the engine counts them.
  vnObjectLoad(writeAnimated("walk.x", 30).c_str(), 1);
  ASSERT_EQ(vnObjectExists(1), 1);
  scene::IAnimatedMeshSceneNode* node = vnObjectGetAnimatedNode(1);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(vnObjectGetMeshNode(1), nullptr);
  EXPECT_EQ(node->getID(), 1);
  // The count comes from the node's own start and end frames, not from the key values.
  EXPECT_EQ(vnObjectFrameCount(1), node->getEndFrame() - node->getStartFrame() + 1);
  EXPECT_EQ(vnObjectFrameCount(1), 30);
  EXPECT_EQ(node->getStartFrame(), 0);
  EXPECT_EQ(node->getEndFrame(), 29);
  // With the speed at 0, the pose changes only through vnObjectSetFrame.
  EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 0.0f);  // frames are set, not played
  vnObjectSetFrame(1, 4.5f);
  // The given frame is an offset from the start frame, here 0 + 4.5.
  EXPECT_FLOAT_EQ(node->getFrameNr(), node->getStartFrame() + 4.5f);
}

TEST_F(Objects, NamesLoadFromTheCurrentFolderOrAsPaths) {
  std::filesystem::create_directory(temp.path("sub"));
  writeQuad("sub/ship.x");
  const struct {
    std::string name;
    bool loads;
  } cases[] = {
      {"sub/ship.x", true},             // forward slashes: below the current folder
      {"sub\\ship.x", true},            // written on Windows
      {temp.path("sub/ship.x"), true},  // absolute
      {"ship.x", false},                // not in the current folder
      {"sub\\..\\sub\\ship.x", true},
  };
  // Each case gets a fresh id, because loading onto a taken id registers nothing (see the
  // damaged-files test).
  s32 id = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vnObjectLoad(c.name.c_str(), id);
    // Case id 13 ("ship.x") must stay empty: the file sits only in sub.
    EXPECT_EQ(vnObjectExists(id), c.loads ? 1 : 0);
    ++id;
  }
}

TEST_F(Objects, BareNamesLoadFromTheLongestCurrentFolderAndHaveNoPathInALongerOne) {
  s32 id = 20;
  // Two current folders are tried: one shorter than kMaxFolderPath and one exactly that long.
  for (const size_t length : {kMaxFolderPath - 1, kMaxFolderPath}) {
    SCOPED_TRACE(length);
    const std::string folder = vorn_test::folderOfLength(temp.dir(), length);
    std::filesystem::create_directories(folder);
    // The substring drops the temporary folder and its separator. The quad is written by a
    // relative name before the chdir, while the temporary folder is still current.
    writeQuad(folder.substr(temp.dir().size() + 1) + "/ship.x");
    ASSERT_EQ(chdir(folder.c_str()), 0);
    const bool fits = length < kMaxFolderPath;
    // A folder that cannot be told gives no path, never one from the root.
    EXPECT_EQ(vnObjectMeshPath("ship.x"), fits ? folder + "/ship.x" : "");
    vnObjectLoad("ship.x", id);
    EXPECT_EQ(vnObjectExists(id), fits ? 1 : 0);
    // A name that is already absolute keeps its path, however long the current folder is.
    EXPECT_EQ(vnObjectMeshPath((folder + "/ship.x").c_str()), folder + "/ship.x");
    ++id;
  }
}

TEST_F(Objects, TransformsActOnTheNodeInPercentAndDegrees) {
  vnObjectLoad(writeQuad("a.x").c_str(), 3);
  scene::ISceneNode* node = vnObjectGetMeshNode(3);
  // Scale is given in percent: 100, 50 and 200 become 1, 0.5 and 2.
  vnObjectSetScale(3, 100, 50, 200);
  EXPECT_EQ(node->getScale(), core::vector3df(1, 0.5f, 2));
  vnObjectSetPosition(3, 1, 2, 3);
  EXPECT_EQ(node->getPosition(), core::vector3df(1, 2, 3));
  vnObjectSetRotation(3, 10, 20, 30);
  EXPECT_EQ(node->getRotation(), core::vector3df(10, 20, 30));
  vnObjectHide(3);
  EXPECT_FALSE(node->isVisible());
  vnObjectShow(3);
  EXPECT_TRUE(node->isVisible());
  // Attaching reparents the node under the camera rig, not under the camera itself.
  vnObjectAttachToCamera(3);
  EXPECT_EQ(node->getParent(), vnApp()->cameraRig);
  // These four calls are only run here, with no check of their effect, before the object is freed.
  vnObjectCastShadows(3);
  vnObjectLoadedHook(3);
  vnObjectSetTranslucent(3);
  vnObjectSetOpacity(3, 50);
  vnObjectFree(3);
  EXPECT_EQ(vnObjectExists(3), 0);
  // Freeing must also detach the node from the rig, or it would remain there as a second child.
  EXPECT_TRUE(vnApp()->cameraRig->getChildren().size() == 1);  // only the camera
}

TEST_F(Objects, UnknownIdsDoNothing) {
  vnObjectLoad(writeQuad("a.x").c_str(), 1);
  // The ids are 0 and 2 (free slots), -1 (negative), 999, and 1000 and 5000 (1000 is outside the
  // table, as the damaged-files test notes). Every getter must return zero or null, and every
  // setter must do nothing.
  for (s32 id : {0, 2, -1, 999, 1000, 5000}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(vnObjectExists(id), 0);
    EXPECT_EQ(vnObjectFrameCount(id), 0);
    EXPECT_EQ(vnObjectGetSurface(id, 0), nullptr);
    EXPECT_EQ(vnObjectGetMeshNode(id), nullptr);
    EXPECT_EQ(vnObjectGetAnimatedNode(id), nullptr);
    EXPECT_EQ(vnObjectExtentZ(id), 0.0f);
    vnObjectShow(id);
    vnObjectHide(id);
    vnObjectSetPosition(id, 1, 1, 1);
    vnObjectSetRotation(id, 1, 1, 1);
    vnObjectSetScale(id, 1, 1, 1);
    vnObjectSetFrame(id, 1);
    vnObjectAttachToCamera(id);
    vnObjectCastShadows(id);
    // Cloning from an id that holds nothing must not create object id + 1.
    vnObjectClone(id + 1, id);
    const SurfaceState s = blankSurface();
    vnObjectSurfacesUpdate(id, 1, &s, 0);
    vnObjectFree(id);
  }
  EXPECT_EQ(vnObjectExists(1), 1);
  // A negative surface index gives null even for an existing object.
  EXPECT_EQ(vnObjectGetSurface(1, -1), nullptr);
}

TEST_F(Objects, AFileUsedTwiceIsOneEngineMesh) {
  const std::string name = writeQuad("rock.x");
  scene::IMeshCache* cache = device->getSceneManager()->getMeshCache();
  // The cache count is taken before loading. Two loads of one file and one clone must add exactly
  // one mesh.
  const u32 cached = cache->getMeshCount();
  vnObjectLoad(name.c_str(), 1);
  vnObjectLoad(name.c_str(), 2);
  vnObjectClone(3, 1);
  EXPECT_EQ(cache->getMeshCount(), cached + 1);
  scene::IMesh* mesh = vnObjectGetMeshNode(1)->getMesh();
  EXPECT_EQ(vnObjectGetMeshNode(2)->getMesh(), mesh);
  ASSERT_NE(vnObjectGetMeshNode(3), nullptr);
  EXPECT_EQ(vnObjectGetMeshNode(3)->getMesh(), mesh);
  EXPECT_NE(vnObjectGetMeshNode(3), vnObjectGetMeshNode(1));  // its own node and materials
  EXPECT_EQ(vnObjectGetMeshNode(3)->getID(), 3);
  // The cache and the three nodes hold the mesh.
  EXPECT_EQ(mesh->getReferenceCount(), 4);
  // The clone answers with the same extent as its source.
  EXPECT_EQ(vnObjectExtentZ(3), 0.0f);
  // Nothing shares from a shared object.
  vnObjectClone(4, 3);
  EXPECT_EQ(vnObjectExists(4), 0);
  // Freeing keeps the mesh in the cache for the next load.
  vnObjectFree(1);
  vnObjectFree(2);
  vnObjectFree(3);
  // Only the cache's reference is left once the three nodes are gone.
  EXPECT_EQ(mesh->getReferenceCount(), 1);
  vnObjectLoad(name.c_str(), 5);
  // A new load after the frees finds the cached mesh instead of reading the file again.
  EXPECT_EQ(vnObjectGetMeshNode(5)->getMesh(), mesh);
}

TEST_F(Objects, AnAnimatedObjectIsSharedAsAnimated) {
  vnObjectLoad(writeAnimated("walk.x", 10).c_str(), 1);
  vnObjectClone(2, 1);
  ASSERT_NE(vnObjectGetAnimatedNode(2), nullptr);
  // The clone of an animated object gets its own animated node over the same mesh. Like a loaded
  // object, it is not played.
  EXPECT_EQ(vnObjectGetAnimatedNode(2)->getMesh(), vnObjectGetAnimatedNode(1)->getMesh());
  EXPECT_EQ(vnObjectFrameCount(2), vnObjectFrameCount(1));
  EXPECT_FLOAT_EQ(vnObjectGetAnimatedNode(2)->getAnimationSpeed(), 0.0f);
}

TEST_F(Objects, DamagedMeshesKeepWhatLoadedAndOtherBadFilesRegisterNothing) {
  // Binary .x data whose vertex count runs past the end of the file: the
  // loader stops there and gives the mesh without it.
  std::string binary = "xof 0303bin 0032";
  // Little-endian writers: word appends two bytes and dword appends four. Each appends at the end
  // of the header text.
  auto word = [&](uint16_t v) { binary.append({char(v & 0xff), char(v >> 8)}); };
  auto dword = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) binary += char((v >> (8 * i)) & 0xff);
  };
  // The comma operator runs these appends from left to right, so the bytes follow in this order.
  word(1), dword(4), binary += "Mesh", word(0x0a), word(6), dword(1), dword(1000000);
  temp.write("short.x", binary);
  const std::string text = XWriter().mesh(vorn_test::xQuad(1)).text();
  // A text .x file cut off halfway through its data.
  temp.write("cut.x", text.substr(0, text.size() / 2));
  vnObjectLoad("short.x", 2);
  vnObjectLoad("cut.x", 3);
  const SurfaceState s = blankSurface();
  // Both damaged files must still register and take a surface update and a frame without failing.
  for (s32 id : {2, 3}) {
    ASSERT_EQ(vnObjectExists(id), 1) << id;
    vnObjectSurfacesUpdate(id, 1, &s, 0);
    vnObjectSetFrame(id, 1);
  }

  temp.write("empty.x", "");
  temp.write("notx.x", "hello world, not a mesh at all");
  vnObjectLoad(writeQuad("ok.x").c_str(), 1);
  scene::ISceneNode* root = device->getSceneManager()->getRootSceneNode();
  // The number of root children is recorded here. None of the failed loads below, nor the taken
  // id, out-of-table id or self-clone, may add a node.
  const size_t nodes = root->getChildren().size();
  s32 id = 10;
  // The cases are an empty file, text that is not a mesh, a file that does not exist, and an empty
  // name.
  for (const char* name : {"empty.x", "notx.x", "missing.x", ""}) {
    SCOPED_TRACE(name);
    vnObjectLoad(name, id);
    EXPECT_EQ(vnObjectExists(id), 0);
    ++id;
  }
  vnObjectLoad("ok.x", 1);     // taken
  vnObjectLoad("ok.x", 1000);  // outside the table
  // Cloning onto its own id fails because id 1 is taken.
  vnObjectClone(1, 1);
  EXPECT_EQ(root->getChildren().size(), nodes);
  EXPECT_EQ(vnObjectExists(1), 1);
}

TEST_F(Objects, SurfacesBeyondTheLimitAreReportedAndLeftOut) {
  XWriter x;
  vorn_test::XMesh quad = vorn_test::xQuad(1);
  quad.materials = {XMaterial{}};
  vnObjectLoad(writeX("a.x", x.mesh(quad)).c_str(), 1);
  // There are 70 states for a limit of 65. The report goes to both message channels.
  std::vector<SurfaceState> states(70, blankSurface());
  // Surface 66 is past the limit. Its texture name must not appear in any message, which shows it
  // is never loaded.
  states[66].channels[SURFACE_BASE_COLOR].textureImage = "never-loaded.png";
  std::string shown, debug;
  capture([&] { vnObjectSurfacesUpdate(1, 70, states.data(), 0); }, &shown, &debug);
  EXPECT_THAT(shown, HasSubstr("surfaceSetup(): numSurfaces=70 > MAX_SURFACES=65"));
  EXPECT_THAT(debug, HasSubstr("surfaceSetup(): numSurfaces=70 > MAX_SURFACES=65"));
  EXPECT_THAT(shown, ::testing::Not(HasSubstr("never-loaded")));
  // Surfaces 0 to 64 exist and index 65 does not, so exactly the limit is kept.
  EXPECT_NE(vnObjectGetSurface(1, 64), nullptr);
  EXPECT_EQ(vnObjectGetSurface(1, 65), nullptr);
}

TEST_F(Objects, SurfacesPastTheMaterialsKeepZeroContexts) {
  vorn_test::XMesh m =
      vorn_test::xJoin(vorn_test::xJoin(vorn_test::xQuad(1), vorn_test::xQuad(1, 2, 0, 0, 1)),
                       vorn_test::xQuad(1, 4, 0, 0, 2));
  m.materials = {XMaterial{}, XMaterial{}, XMaterial{}};
  XWriter x;
  vnObjectLoad(writeX("three.x", x.mesh(m)).c_str(), 1);
  ASSERT_EQ(vnObjectGetMeshNode(1)->getMaterialCount(), 3u);
  std::vector<SurfaceState> states(5, blankSurface());
  // Sidedness 3 on every state turns back-face culling off, as the loop below checks on all three
  // materials.
  for (SurfaceState& s : states) s.channels[SURFACE_SIDEDNESS].value.i[0] = 3;
  states[4].channels[SURFACE_BASE_COLOR].textureImage = "surface-4.png";
  std::string shown;
  capture([&] { vnObjectSurfacesUpdate(1, 5, states.data(), 0); }, &shown);
  EXPECT_EQ(shown, "");  // surface 4 is never set up: its texture is not even tried
  for (u32 i = 0; i < 3; ++i)
    EXPECT_FALSE(vnObjectGetMeshNode(1)->getMaterial(i).BackfaceCulling) << i;
  // The mesh has three materials, yet a fifth surface context exists. It stays zeroed: sidedness 0
  // and no base texture, even though its state asked for both.
  surfaceCtx_s* fifth = vnObjectGetSurface(1, 4);
  ASSERT_NE(fifth, nullptr);
  EXPECT_EQ(fifth->channels[SURFACE_SIDEDNESS].value.i[0], 0);
  EXPECT_EQ(fifth->channelTextures[SURFACE_BASE_COLOR], nullptr);
}

TEST_F(Objects, SetUpHappensOnceAndUpdatesFollowTheTime) {
  vnObjectLoad(writeQuad("a.x").c_str(), 1);
  SurfaceState s = blankSurface();
  s.channels[SURFACE_SIDEDNESS].value.i[0] = 3;
  // The first update, at time 0, runs the set-up of the surface.
  vnObjectSurfacesUpdate(1, 1, &s, 0);
  video::SMaterial& material = vnObjectGetMeshNode(1)->getMaterial(0);
  EXPECT_FALSE(material.BackfaceCulling);
  // Culling is turned back on by hand. If a later update ran the set-up again, it would switch
  // culling off once more.
  material.BackfaceCulling = true;
  // Later steps copy the channels and draw outlines, never set up again.
  s.channels[SURFACE_DIFFUSE].value.f[0] = 0.75f;
  s.channels[SURFACE_RENDER_OUTLINES].value.u[0] = 1;
  s.channels[SURFACE_LINE_SIZE].value.f[0] = 0.5f;
  vnObjectSurfacesUpdate(1, 1, &s, 40);
  EXPECT_TRUE(material.BackfaceCulling);
  // Outlines with a line size below 1 show the material as wireframe.
  EXPECT_TRUE(material.Wireframe);
  EXPECT_FLOAT_EQ(vnObjectGetSurface(1, 0)->channels[SURFACE_DIFFUSE].value.f[0], 0.75f);
}

TEST_F(Objects, BumpSurfacesGetTangentsWhereTheEngineCanMakeThem) {
  ASSERT_TRUE(vorn_test::writePng(temp.path("bump.png"), vorn_test::Image(2, 2)));
  vnObjectLoad(writeQuad("flat.x").c_str(), 1);
  vnObjectLoad(writeAnimated("walk.x", 10).c_str(), 2);
  SurfaceState bump = blankSurface();
  bump.channels[SURFACE_BUMP].textureImage = "bump.png";

  scene::IMeshSceneNode* before = vnObjectGetMeshNode(1);
  scene::IMesh* meshBefore = before->getMesh();
  // A bump image makes the update swap the object's mesh for a tangent copy. The object keeps id
  // 1.
  vnObjectSurfacesUpdate(1, 1, &bump, 0);
  scene::IMeshSceneNode* after = vnObjectGetMeshNode(1);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after->getMesh(), meshBefore);
  EXPECT_EQ(after->getMesh()->getMeshBuffer(0)->getVertexType(), video::EVT_TANGENTS);
  EXPECT_EQ(after->getID(), 1);
  // The bump surface's fixed-function material becomes the parallax-map type.
  EXPECT_EQ(after->getMaterial(0).MaterialType, video::EMT_PARALLAX_MAP_SOLID);
  // A clone made now shares the tangent mesh.
  vnObjectClone(3, 1);
  EXPECT_EQ(vnObjectGetMeshNode(3)->getMesh(), after->getMesh());

  // A shader that asks for tangents rebuilds too.
  temp.write("tangents.hlsl", "// [VORN_BEGIN]\n//config tangents\n// [VORN_END]\n");
  vnObjectLoad(writeQuad("shaded.x").c_str(), 4);
  scene::IMeshSceneNode* shadedBefore = vnObjectGetMeshNode(4);
  SurfaceState shaded = blankSurface();
  shaded.hasShader = 1;
  shaded.shaderName = "tangents.hlsl";
  // Both channels are captured and thrown away, since only the node and its mesh are checked here.
  capture([&] { vnObjectSurfacesUpdate(4, 1, &shaded, 0); }, nullptr);
  ASSERT_NE(vnObjectGetMeshNode(4), nullptr);
  // For a static mesh, the rebuild gives the object a new mesh node.
  EXPECT_NE(vnObjectGetMeshNode(4), shadedBefore);
  EXPECT_EQ(vnObjectGetMeshNode(4)->getMesh()->getMeshBuffer(0)->getVertexType(),
            video::EVT_TANGENTS);

  // An animated mesh keeps its node; its skinned buffers take tangents.
  scene::IAnimatedMeshSceneNode* animated = vnObjectGetAnimatedNode(2);
  const s32 frames = vnObjectFrameCount(2);
  vnObjectSurfacesUpdate(2, 1, &bump, 0);
  EXPECT_EQ(vnObjectGetAnimatedNode(2), animated);
  // These two flags record that the surface asked for tangents and that it got them.
  EXPECT_EQ(vnObjectGetSurface(2, 0)->needsTangents, 1u);
  EXPECT_EQ(vnObjectGetSurface(2, 0)->noTangents, 0u);
  EXPECT_EQ(animated->getMesh()->getMeshBuffer(0)->getVertexType(), video::EVT_TANGENTS);
  EXPECT_EQ(vnObjectFrameCount(2), frames);

  // A shared mesh without tangents: the sharer gets a tangent copy of its
  // own, the object it shares with keeps its node and mesh.
  vnObjectLoad(writeQuad("plain.x").c_str(), 5);
  const SurfaceState plain = blankSurface();
  // Object 5 is set up without a bump, so its mesh stays standard before it is cloned.
  vnObjectSurfacesUpdate(5, 1, &plain, 0);
  scene::IMeshSceneNode* source = vnObjectGetMeshNode(5);
  vnObjectClone(6, 5);
  vnObjectSurfacesUpdate(6, 1, &bump, 0);
  EXPECT_EQ(vnObjectGetMeshNode(5), source);
  EXPECT_EQ(source->getMesh()->getMeshBuffer(0)->getVertexType(), video::EVT_STANDARD);
  ASSERT_NE(vnObjectGetMeshNode(6), nullptr);
  EXPECT_EQ(vnObjectGetMeshNode(6)->getID(), 6);
  EXPECT_EQ(vnObjectGetMeshNode(6)->getMesh()->getMeshBuffer(0)->getVertexType(),
            video::EVT_TANGENTS);
  EXPECT_EQ(vnObjectExtentZ(6), 0.0f);  // still without a mesh of its own

  // A terrain cannot have them: its bump is left out, reported once.
  writeRawHeights("hill.terrain_height.raw", [](int, int) { return 0; });
  // No .x file is written for this name. The object comes from the raw heights whose name shares
  // the "hill.terrain" prefix.
  vnObjectLoad("hill.terrain.layer1.x", 7);
  ASSERT_EQ(vnObjectExists(7), 1);
  std::string debug;
  capture([&] { vnObjectSurfacesUpdate(7, 1, &bump, 0); }, nullptr, &debug);
  EXPECT_THAT(debug, HasSubstr("surfaceSetup(): object id=7 has no tangents, its bump images are "
                               "left out\n"));
  EXPECT_EQ(vnObjectGetSurface(7, 0)->noTangents, 1u);
  // The second update, at time 40, must not repeat the tangent report.
  capture([&] { vnObjectSurfacesUpdate(7, 1, &bump, 40); }, nullptr, &debug);
  EXPECT_THAT(debug, Not(HasSubstr("tangents")));
}

TEST_F(Objects, TerrainNameBuildsATerrainThatIgnoresTransforms) {
  // A flat map: every height sample is 0.
  writeRawHeights("rock.terrain_height.raw", [](int, int) { return 0; });
  vnObjectLoad("rock.terrain.layer1.x", 4);
  ASSERT_EQ(vnObjectExists(4), 1);
  EXPECT_EQ(vnObjectFrameCount(4), 1);
  EXPECT_EQ(vnObjectGetMeshNode(4), nullptr);
  EXPECT_EQ(vnObjectGetAnimatedNode(4), nullptr);
  EXPECT_EQ(vnObjectExtentZ(4), 0.0f);
  scene::ISceneNode* terrain = device->getSceneManager()->getSceneNodeFromId(4);
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->getType(), scene::ESNT_TERRAIN);
  const core::vector3df scale = terrain->getScale();
  vnObjectSetPosition(4, 5, 5, 5);
  vnObjectSetRotation(4, 5, 5, 5);
  vnObjectSetScale(4, 5, 5, 5);
  EXPECT_EQ(terrain->getPosition(), core::vector3df(0, 0, 0));
  // After the set calls, position, rotation and scale all keep the values the terrain had when it
  // was built, including the rotation of -180 about Y.
  EXPECT_EQ(terrain->getRotation(), core::vector3df(0, -180, 0));
  EXPECT_EQ(terrain->getScale(), scale);
  vnObjectHide(4);
  EXPECT_FALSE(terrain->isVisible());
  vnObjectAttachToCamera(4);
  EXPECT_EQ(terrain->getParent(), vnApp()->cameraRig);
  vnObjectClone(5, 4);
  // A terrain cannot be cloned, so id 5 stays empty.
  EXPECT_EQ(vnObjectExists(5), 0);
  // A terrain surface without shader gets the terrain flags only.
  SurfaceState s = blankSurface();
  vnObjectSurfacesUpdate(4, 1, &s, 0);
  const video::SMaterial& m = terrain->getMaterial(0);
  EXPECT_TRUE(m.FogEnable);
  // The terrain flags are fog on and a texture LOD bias of -16 on layer 0.
  EXPECT_EQ(m.TextureLayer[0].LODBias, -16);
  vnObjectFree(4);
  // Freeing removes the terrain node from the scene, so a lookup by its id finds nothing.
  EXPECT_EQ(device->getSceneManager()->getSceneNodeFromId(4), nullptr);
}

}  // namespace
