// Staged scene drawing on the engine's null driver: which nodes render, in
// which pass and in which order, for each stage mask; the node-list copies.
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace irr;

namespace irr {
namespace scene {
// The engine's own factory; used to make a scene manager without a driver.
ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs,
                                  gui::ICursorControl* cursorControl, gui::IGUIEnvironment* gui);
}  // namespace scene
}  // namespace irr

namespace {

using Log = std::vector<std::string>;

// Turns a pass into the short label used in log entries such as "S:solid"; any pass not listed
// becomes "?".
const char* passName(scene::E_SCENE_NODE_RENDER_PASS pass) {
  switch (pass) {
    case scene::ESNRP_NONE:
      return "none";
    case scene::ESNRP_CAMERA:
      return "camera";
    case scene::ESNRP_LIGHT:
      return "light";
    case scene::ESNRP_SKY_BOX:
      return "sky";
    case scene::ESNRP_SOLID:
      return "solid";
    case scene::ESNRP_TRANSPARENT:
      return "transparent";
    case scene::ESNRP_TRANSPARENT_EFFECT:
      return "effect";
    case scene::ESNRP_SHADOW:
      return "shadow";
    default:
      return "?";
  }
}

// Registers itself for one pass and records every render with the pass the
// scene manager reports at that moment.
class RecordingNode : public scene::ISceneNode {
 public:
  // The root is the parent, so the node joins the scene as soon as it is built.
  RecordingNode(scene::ISceneManager* smgr, const std::string& name,
                scene::E_SCENE_NODE_RENDER_PASS pass, Log* log)
      : ISceneNode(smgr->getRootSceneNode(), smgr), name_(name), pass_(pass), log_(log) {}

  // The node registers only while visible; the base call then passes registration on to its
  // children.
  void OnRegisterSceneNode() override {
    if (IsVisible) SceneManager->registerNodeForRendering(this, pass_);
    ISceneNode::OnRegisterSceneNode();
  }
  void render() override {
    // The log shows the pass the scene manager reports during the render, not pass_, so a node
    // drawn in the wrong stage shows up in the log.
    log_->push_back(name_ + ":" + passName(SceneManager->getSceneNodeRenderPass()));
  }
  const core::aabbox3d<f32>& getBoundingBox() const override { return box_; }
  u32 getMaterialCount() const override { return 1; }
  video::SMaterial& getMaterial(u32) override { return material_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  scene::E_SCENE_NODE_RENDER_PASS pass_;
  Log* log_;
  core::aabbox3d<f32> box_{-1, -1, -1, 1, 1, 1};
  video::SMaterial material_;
};

// Every node handed to this must be a RecordingNode, because the cast is not checked.
std::string nodeName(scene::ISceneNode* node) { return static_cast<RecordingNode*>(node)->name(); }

// Logs each frame, pass and node hook with an "lm:" prefix; OnNodePostRender logs nothing, so
// expected logs hold only the per-node "lm:node:" entries.
class RecordingLightManager : public scene::ILightManager {
 public:
  explicit RecordingLightManager(Log* log) : log_(log) {}
  void OnPreRender(core::array<scene::ISceneNode*>&) override { log_->push_back("lm:pre"); }
  void OnPostRender() override { log_->push_back("lm:post"); }
  void OnRenderPassPreRender(scene::E_SCENE_NODE_RENDER_PASS pass) override {
    log_->push_back(std::string("lm:begin:") + passName(pass));
  }
  void OnRenderPassPostRender(scene::E_SCENE_NODE_RENDER_PASS pass) override {
    log_->push_back(std::string("lm:end:") + passName(pass));
  }
  void OnNodePreRender(scene::ISceneNode* node) override {
    log_->push_back("lm:node:" + nodeName(node));
  }
  void OnNodePostRender(scene::ISceneNode*) override {}

 private:
  Log* log_;
};

class StagedDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = createDevice(video::EDT_NULL, core::dimension2du(64, 64));
    ASSERT_NE(device_, nullptr);
    smgr_ = device_->getSceneManager();
  }
  void TearDown() override {
    // One test installs a light manager that lives on its stack and is gone by now, so the manager
    // is cleared before the device is dropped.
    if (smgr_) smgr_->setLightManager(nullptr);
    if (device_) device_->drop();
  }

  RecordingNode* addNode(const std::string& name, scene::E_SCENE_NODE_RENDER_PASS pass,
                         const core::vector3df& position = core::vector3df(0, 0, 0)) {
    // new leaves a count of 1 and the root parent grabs a second reference; the drop below leaves
    // the root as the only owner, and the returned pointer stays valid while the node is in the
    // scene.
    RecordingNode* node = new RecordingNode(smgr_, name, pass, &log_);
    node->setPosition(position);
    // Updating here makes the absolute transformation match the position before any stage runs.
    node->updateAbsolutePosition();
    node->drop();
    return node;
  }

  // One node for each pass that the scene manager keeps a list for.
  void addOneNodePerPass() {
    addNode("C", scene::ESNRP_CAMERA);
    addNode("L", scene::ESNRP_LIGHT);
    addNode("K", scene::ESNRP_SKY_BOX);
    addNode("S", scene::ESNRP_SOLID);
    addNode("H", scene::ESNRP_SHADOW);
    addNode("T", scene::ESNRP_TRANSPARENT);
    addNode("E", scene::ESNRP_TRANSPARENT_EFFECT);
  }

  // Swapping hands back everything logged so far and leaves log_ empty for the next step.
  Log take() {
    Log out;
    out.swap(log_);
    return out;
  }

  IrrlichtDevice* device_ = nullptr;
  scene::ISceneManager* smgr_ = nullptr;
  Log log_;
};

// Each mask bit selects a stage, and the table shows stages always run in a fixed order: 0x019
// draws sky then solid with no camera, and 0x0C1 draws transparent then effect. The light stage
// adds nothing here because no light manager is set.
TEST_F(StagedDrawing, MasksRunTheirStagesInStageOrder) {
  addOneNodePerPass();
  // The null driver has no dynamic lights, so without a light manager the
  // light stage renders no light node.
  const struct {
    u32 mask;
    Log expected;
  } cases[] = {
      {0x000, {}},
      {0x001, {}},
      {0x003, {"C:camera"}},
      {0x007, {"C:camera"}},
      {0x019, {"K:sky", "S:solid"}},
      {0x0C1, {"T:transparent", "E:effect"}},
      {0x021, {"H:shadow"}},
      {0x1F1, {"S:solid", "H:shadow", "T:transparent", "E:effect"}},
      {0x1FF, {"C:camera", "K:sky", "S:solid", "H:shadow", "T:transparent", "E:effect"}},
      {0xFFFFFFFF, {"C:camera", "K:sky", "S:solid", "H:shadow", "T:transparent", "E:effect"}},
  };
  for (const auto& c : cases) {
    smgr_->drawAllStages(c.mask);
    EXPECT_EQ(take(), c.expected) << std::hex << "mask 0x" << c.mask;
    // Whatever mask is used, the call must leave the pass at none.
    EXPECT_EQ(smgr_->getSceneNodeRenderPass(), scene::ESNRP_NONE)
        << std::hex << "mask 0x" << c.mask;
    // the next case starts from empty lists
    smgr_->drawAllStages(scene::ESDS_CAMERA | scene::ESDS_SKY_BOX | scene::ESDS_SHADOW |
                         scene::ESDS_END);
    take();
  }
}

// With no light manager, the staged path with every stage must log exactly what drawAll logs.
TEST_F(StagedDrawing, AllStagesMatchDrawAllWithoutLightManager) {
  addOneNodePerPass();
  smgr_->drawAll();
  const Log drawAll = take();
  smgr_->drawAllStages(scene::ESDS_ALL);
  EXPECT_EQ(take(), drawAll);
}

TEST_F(StagedDrawing, AllStagesMatchDrawAllWithLightManagerButCloseTheEffectPass) {
  addOneNodePerPass();
  RecordingLightManager lightManager(&log_);
  smgr_->setLightManager(&lightManager);

  smgr_->drawAll();
  Log expected = take();
  // drawAll leaves out the closing hook of the transparent effect pass.
  const auto lastEffectNode = std::find(expected.begin(), expected.end(), "E:effect");
  ASSERT_NE(lastEffectNode, expected.end());
  expected.insert(lastEffectNode + 1, "lm:end:effect");

  smgr_->drawAllStages(scene::ESDS_ALL);
  EXPECT_EQ(take(), expected);
  // The frame hooks bracket everything, and with a light manager the light node now renders,
  // unlike in the mask test.
  EXPECT_EQ(expected.front(), "lm:pre");
  EXPECT_EQ(expected.back(), "lm:post");
  EXPECT_NE(std::find(expected.begin(), expected.end(), "L:light"), expected.end());
}

// Texture addresses are not known in advance, so the expected order is computed by sorting
// (texture, node) pairs, which compare by texture pointer first. The nodes receive the textures in
// reverse order so that the list order does not simply follow creation order.
TEST_F(StagedDrawing, SolidListIsCopiedSortedAndEmptiedByTheEndStage) {
  video::IVideoDriver* driver = device_->getVideoDriver();
  RecordingNode* nodes[3] = {addNode("S0", scene::ESNRP_SOLID), addNode("S1", scene::ESNRP_SOLID),
                             addNode("S2", scene::ESNRP_SOLID)};
  video::ITexture* textures[3] = {driver->addTexture(core::dimension2du(4, 4), "t0"),
                                  driver->addTexture(core::dimension2du(4, 4), "t1"),
                                  driver->addTexture(core::dimension2du(4, 4), "t2")};
  // Solid nodes sort by the address of their first texture.
  std::vector<std::pair<video::ITexture*, scene::ISceneNode*>> byTexture;
  for (int i = 0; i < 3; ++i) {
    nodes[i]->getMaterial(0).setTexture(0, textures[2 - i]);
    byTexture.emplace_back(textures[2 - i], nodes[i]);
  }
  std::sort(byTexture.begin(), byTexture.end());

  // None of these stages renders the solid nodes, and no camera or light node exists, so nothing
  // is logged.
  smgr_->drawAllStages(scene::ESDS_PREPARE | scene::ESDS_CAMERA | scene::ESDS_LIGHT);
  EXPECT_TRUE(take().empty());
  core::array<scene::ISceneNode*> solid;
  smgr_->getSolidNodeList(solid);
  ASSERT_EQ(solid.size(), 3u);
  // The copy comes back already sorted by texture.
  for (u32 i = 0; i < 3; ++i) EXPECT_EQ(solid[i], byTexture[i].second) << i;

  // The caller may draw the list itself, in the pass it sets.
  smgr_->setSceneNodeRenderPass(scene::ESNRP_SOLID);
  EXPECT_EQ(smgr_->getSceneNodeRenderPass(), scene::ESNRP_SOLID);
  // The caller renders the list once and the two solid stages render it twice more, so the solid
  // stage leaves the list filled; this gives three rounds in the expected log.
  for (u32 i = 0; i < solid.size(); ++i) solid[i]->render();
  smgr_->drawAllStages(scene::ESDS_SOLID);
  smgr_->drawAllStages(scene::ESDS_SOLID);
  EXPECT_EQ(smgr_->getSceneNodeRenderPass(), scene::ESNRP_NONE);
  Log expected;
  for (int round = 0; round < 3; ++round)
    for (const auto& entry : byTexture) expected.push_back(nodeName(entry.second) + ":solid");
  EXPECT_EQ(take(), expected);

  // Only the end stage empties the solid list.
  smgr_->drawAllStages(scene::ESDS_END);
  smgr_->getSolidNodeList(solid);
  EXPECT_EQ(solid.size(), 0u);
}

// Light, transparent and effect lists all survive their own stages and are cleared only by the end
// stage.
TEST_F(StagedDrawing, ListsKeepTheirNodesUntilTheEndStage) {
  addNode("L", scene::ESNRP_LIGHT);
  addNode("T", scene::ESNRP_TRANSPARENT);
  addNode("E", scene::ESNRP_TRANSPARENT_EFFECT);
  core::array<scene::ISceneNode*> lights, transparent, effect;

  smgr_->drawAllStages(scene::ESDS_PREPARE | scene::ESDS_LIGHT | scene::ESDS_TRANSPARENT |
                       scene::ESDS_TRANSPARENT_EFFECT);
  // A second preparation without an end stage registers the nodes again.
  smgr_->drawAllStages(scene::ESDS_PREPARE);
  smgr_->getLightNodeList(lights);
  smgr_->getTransparentNodeList(transparent);
  smgr_->getTransparentEffectNodeList(effect);
  // Each list holds its one node twice, once for each preparation, because nothing was emptied in
  // between.
  EXPECT_EQ(lights.size(), 2u);
  EXPECT_EQ(transparent.size(), 2u);
  EXPECT_EQ(effect.size(), 2u);

  smgr_->drawAllStages(scene::ESDS_END);
  smgr_->getLightNodeList(lights);
  smgr_->getTransparentNodeList(transparent);
  smgr_->getTransparentEffectNodeList(effect);
  EXPECT_EQ(lights.size() + transparent.size() + effect.size(), 0u);
}

// Copying a list replaces the array's contents rather than appending to them, and sizes its
// storage to the exact count, even when that count is zero.
TEST_F(StagedDrawing, CopyReplacesTheArrayAndSizesItExactly) {
  RecordingNode* light = addNode("L", scene::ESNRP_LIGHT);
  core::array<scene::ISceneNode*> nodes;
  for (int i = 0; i < 5; ++i) nodes.push_back(smgr_->getRootSceneNode());

  smgr_->getLightNodeList(nodes);
  EXPECT_EQ(nodes.size(), 0u);
  EXPECT_EQ(nodes.allocated_size(), 0u);

  smgr_->drawAllStages(scene::ESDS_PREPARE);
  for (int i = 0; i < 5; ++i) nodes.push_back(smgr_->getRootSceneNode());
  smgr_->getLightNodeList(nodes);
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes.allocated_size(), 1u);
  EXPECT_EQ(nodes[0], light);
  // Only the root holds the light node, so the list copy took no reference.
  EXPECT_EQ(light->getReferenceCount(), 1);  // no reference taken
  // Running the end stage leaves the light list empty for TearDown.
  smgr_->drawAllStages(scene::ESDS_END);
}

TEST_F(StagedDrawing, FrameCountersAreResetByPrepareAndSetByTheEndStage) {
  addNode("S0", scene::ESNRP_SOLID);
  addNode("S1", scene::ESNRP_SOLID);
  addNode("T", scene::ESNRP_TRANSPARENT);
  io::IAttributes* counters = smgr_->getParameters();
  const char* const names[] = {"culled", "calls", "drawn_solid", "drawn_transparent",
                               "drawn_transparent_effect"};
  // The counters start at 99, so the zeros after prepare show a reset rather than untouched
  // defaults.
  for (const char* name : names) counters->setAttribute(name, 99);

  smgr_->drawAllStages(scene::ESDS_PREPARE);
  for (const char* name : names) EXPECT_EQ(counters->getAttributeAsInt(name), 0) << name;

  smgr_->drawAllStages(scene::ESDS_END);
  // No solid or transparent stage ran, yet the end stage reports 2 and 1, matching the nodes that
  // prepare registered.
  EXPECT_EQ(counters->getAttributeAsInt("drawn_solid"), 2);
  EXPECT_EQ(counters->getAttributeAsInt("drawn_transparent"), 1);
  EXPECT_EQ(counters->getAttributeAsInt("drawn_transparent_effect"), 0);
}

// A scene manager made with a null driver ignores staged drawing: nothing renders, the pass set
// beforehand stays as it was, and nothing is registered.
TEST(StagedDrawingWithoutDriver, ChangesNothing) {
  IrrlichtDevice* device = createDevice(video::EDT_NULL, core::dimension2du(64, 64));
  ASSERT_NE(device, nullptr);
  scene::ISceneManager* smgr =
      scene::createSceneManager(nullptr, device->getFileSystem(), nullptr, nullptr);
  ASSERT_NE(smgr, nullptr);
  Log log;
  RecordingNode* node = new RecordingNode(smgr, "S", scene::ESNRP_SOLID, &log);
  node->drop();

  smgr->setSceneNodeRenderPass(scene::ESNRP_SOLID);
  smgr->drawAllStages(scene::ESDS_ALL);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(smgr->getSceneNodeRenderPass(), scene::ESNRP_SOLID);
  core::array<scene::ISceneNode*> solid;
  smgr->getSolidNodeList(solid);
  EXPECT_EQ(solid.size(), 0u);

  // The scene manager, which holds the device's file system, is dropped before the device.
  smgr->drop();
  device->drop();
}

}  // namespace
