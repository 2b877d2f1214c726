// Particle emitters on the engine's null driver: what each create operation
// hands the engine, box emitters that emit in their direction and stop at
// their limit, gravity added once, mesh emitters that emit from the vertices
// of an object, and ids without an emitter.
#include "emitters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app_state.h"
#include "image_writer.h"
#include "objects.h"
#include "temp_dir.h"
#include "x_writer.h"

using namespace irr;

namespace {

// Sees the living particles each time the particle system runs.
class ParticleProbe : public scene::IParticleAffector {
 public:
  // Each run overwrites the copy, so seen holds the living particles of the last run only.
  void affect(u32 /*now*/, scene::SParticle* particles, u32 count) override {
    seen.assign(particles, particles + count);
  }
  scene::E_PARTICLE_AFFECTOR_TYPE getType() const override { return scene::EPAT_NONE; }

  std::vector<scene::SParticle> seen;
};

// Casts whatever the emitter list holds at the id; callers first make sure an emitter exists
// there.
vnFxEmitter* recordOf(s32 id) {
  return static_cast<vnFxEmitter*>(vnListGet(vnApp()->emitterList, id));
}

class Emitters : public testing::Test {
 protected:
  void SetUp() override {
    SIrrlichtCreationParameters params;
    // The null driver needs no window, so these tests run without a display.
    params.DriverType = video::EDT_NULL;
    params.LoggingLevel = ELL_NONE;
    vnAppState* app = vnApp();
    app->device = createDeviceEx(params);
    ASSERT_NE(app->device, nullptr);
    app->driver = app->device->getVideoDriver();
    app->smgr = app->device->getSceneManager();
    // vnEmitterAttachToCamera reparents nodes to this rig.
    app->cameraRig = app->smgr->addEmptySceneNode();
    app->objectList = vnListCreate(1000);
    // A capacity of 1000 makes 1000 the first impossible id, which the id tests use.
    app->emitterList = vnListCreate(1000);
    image_ = temp_.path("spark.png");
    ASSERT_TRUE(vorn_test::writeImage(image_, vorn_test::Image(4, 4, {255, 255, 255, 255})));
  }
  void TearDown() override {
    vnAppState* app = vnApp();
    // Both frees run at every id; ids with nothing there are ignored, as the id test shows.
    for (s32 id = 0; id < vnListCapacity(app->emitterList); ++id) {
      vnEmitterFree(id);
      vnObjectFree(id);
    }
    vnListDestroy(app->objectList);
    vnListDestroy(app->emitterList);
    // The device is dropped only after every emitter and object has been freed.
    app->device->drop();
    *app = vnAppState{};
  }

  // Runs the emitter's particle system at the time, as a frame would.
  static void run(s32 id, u32 timeMs) { recordOf(id)->node->doParticleSystem(timeMs); }

  // A probe on the emitter's particle system, after its own affectors.
  static ParticleProbe* probe(s32 id) {
    auto* p = new ParticleProbe;
    recordOf(id)->node->addAffector(p);
    // The node keeps its own reference, so the returned probe stays valid for as long as the node
    // does.
    p->drop();
    return p;
  }

  // Counts only direct children of the root; failed creates must leave this count unchanged.
  static u32 childCount() { return vnApp()->smgr->getRootSceneNode()->getChildren().size(); }

  vorn_test::TempDir temp_;
  std::string image_;
};

}  // namespace

TEST_F(Emitters, BoxEmitterIsSetUpFromTheSceneValues) {
  struct Case {
    f32 size, life, angle;
    core::vector3df box;
    u32 lifeMin, lifeMax;
    s32 maxAngle;
    core::vector3df half;
  };
  // Life 1000 gives lifetimes 1000 to 1100 (times 1.1); life 1500.5 gives 1500 to 1650; angle 22.5
  // is cut to 22; the half box is half of the size plus 0.00001 on each axis.
  const Case cases[] = {
      {2.0f, 1000.0f, 45.0f, {10, 0, 0}, 1000, 1100, 45, {5.00001f, 0.00001f, 0.00001f}},
      {1.0f, 1500.5f, 22.5f, {2, 4, 6}, 1500, 1650, 22, {1.00001f, 2.00001f, 3.00001f}},
  };
  s32 id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(id);
    vnEmitterCreateBox(id, image_.c_str(), c.size, c.life, c.angle, c.box.X, c.box.Y, c.box.Z);
    ASSERT_EQ(vnEmitterExists(id), 1);
    vnFxEmitter* record = recordOf(id);
    EXPECT_EQ(record->isMeshEmitter, 0u);
    EXPECT_EQ(record->gravityAdded, 0u);
    scene::IParticleSystemSceneNode* node = record->node;
    EXPECT_EQ(node->getParent(), vnApp()->smgr->getRootSceneNode());
    // The scene node gets id -1, not the emitter's id.
    EXPECT_EQ(node->getID(), -1);
    EXPECT_TRUE(node->isVisible());

    ASSERT_EQ(node->getEmitter()->getType(), scene::EPET_BOX);
    auto* box = static_cast<scene::IParticleBoxEmitter*>(node->getEmitter());
    // The box is centred on the node.
    EXPECT_EQ(box->getBox().MinEdge, -c.half);
    EXPECT_EQ(box->getBox().MaxEdge, c.half);
    EXPECT_EQ(box->getDirection(), core::vector3df(0, 0, 0));
    // Rates start at zero, so nothing is emitted until a rate is set.
    EXPECT_EQ(box->getMinParticlesPerSecond(), 0u);
    EXPECT_EQ(box->getMaxParticlesPerSecond(), 0u);
    EXPECT_EQ(box->getMinLifeTime(), c.lifeMin);
    EXPECT_EQ(box->getMaxLifeTime(), c.lifeMax);
    EXPECT_EQ(box->getMaxAngleDegrees(), c.maxAngle);
    EXPECT_EQ(box->getMinStartColor().color, 0xFFFFFFFFu);
    EXPECT_EQ(box->getMaxStartColor().color, 0xFFFFFFFFu);
    EXPECT_EQ(box->getMinStartSize(), core::dimension2df(c.size, c.size));
    // The largest start size is 1.1 times the given size.
    EXPECT_EQ(box->getMaxStartSize(), core::dimension2df(c.size * 1.1f, c.size * 1.1f));

    ASSERT_EQ(node->getAffectors().size(), 1u);
    scene::IParticleAffector* fade = *node->getAffectors().begin();
    ASSERT_EQ(fade->getType(), scene::EPAT_FADE_OUT);
    EXPECT_EQ(static_cast<scene::IParticleFadeOutAffector*>(fade)->getTargetColor().color, 0u);
    // One fade-out affector per box emitter, fading to transparent black over 1000 ms.
    EXPECT_EQ(static_cast<scene::IParticleFadeOutAffector*>(fade)->getFadeOutTime(), 1000u);

    const video::SMaterial& material = node->getMaterial(0);
    EXPECT_FALSE(material.ZWriteEnable);
    EXPECT_FALSE(material.Lighting);
    EXPECT_EQ(material.MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);
    ASSERT_NE(material.getTexture(0), nullptr);
    // The same texture object that the driver holds for the image file.
    EXPECT_EQ(material.getTexture(0), vnApp()->driver->getTexture(image_.c_str()));
    ++id;
  }

  // An image named with Windows separators, as scene files may hold it.
  std::filesystem::create_directories(temp_.path("fx"));
  ASSERT_TRUE(vorn_test::writeImage(temp_.path("fx/dot.png"), vorn_test::Image(2, 2)));
  // Backslashes in the image path still find the file.
  vnEmitterCreateBox(20, (temp_.dir() + "\\fx\\dot.png").c_str(), 1, 1000, 0, 1, 1, 1);
  EXPECT_EQ(vnEmitterExists(20), 1);
}

TEST_F(Emitters, BoxEmitterRatesFollowTheSceneRate) {
  vnEmitterCreateBox(1, image_.c_str(), 1, 1000, 0, 1, 1, 1);
  scene::IParticleEmitter* box = recordOf(1)->node->getEmitter();
  struct Case {
    f32 rate;
    u32 min, max;
  };
  // Truncated toward zero; a rate below 0 (a scene channel may go there) is none.
  const Case cases[] = {{10, 10, 11}, {0.5f, 0, 0}, {500, 500, 550}, {-3, 0, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    vnEmitterSetRate(1, c.rate);
    EXPECT_EQ(box->getMinParticlesPerSecond(), c.min) << c.rate;
    EXPECT_EQ(box->getMaxParticlesPerSecond(), c.max) << c.rate;
  }
  vnEmitterSetDirection(1, 0, 100, 0);
  // The direction is divided by 1000 into units per millisecond: (0, 100, 0) becomes (0, 0.1, 0).
  EXPECT_EQ(box->getDirection(), core::vector3df(0, 0.1f, 0));
  vnEmitterSetLifeTime(1, 99);
  // Setting a life time of 99 leaves the box's minimum life time at the 1000 ms given at creation.
  EXPECT_EQ(box->getMinLifeTime(), 1000u);
}

TEST_F(Emitters, BoxEmitterEmitsInItsDirectionUntilItsLimit) {
  // Particles live long enough to be counted all together.
  vnEmitterCreateBox(1, image_.c_str(), 1, 100000, 0, 2, 2, 2);
  vnEmitterSetPosition(1, 0, 50, 0);
  vnEmitterSetLimit(1, 100);
  ParticleProbe* seen = probe(1);

  u32 t = 1000;
  // The first run only sets the particle system's clock, so nothing is emitted from it.
  run(1, t);  // the particle system starts its clock
  t += 200;
  run(1, t);
  EXPECT_TRUE(seen->seen.empty()) << "no rate yet";

  vnEmitterSetRate(1, 100);
  vnEmitterSetDirection(1, 0, 0, 100);  // 0.1 units per millisecond along +Z
  // No frame runs between the calls, so the absolute position is updated by hand for particles to
  // start at Y 50.
  recordOf(1)->node->updateAbsolutePosition();
  std::vector<size_t> counts;
  for (int step = 0; step < 20; ++step) {
    t += 200;
    run(1, t);
    counts.push_back(seen->seen.size());
  }
  // Nothing dies, so the counts never fall; 20 runs of 200 ms at 100 per second could reach 400,
  // so the final 100 comes from the limit.
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
  EXPECT_GT(counts.front(), 0u);
  EXPECT_LT(counts[2], 100u) << "emits over time, not at once";
  EXPECT_EQ(counts.back(), 100u) << "stops at the limit";

  // Every particle started in the box around the emitter and moves along +Z.
  for (const scene::SParticle& p : seen->seen) {
    // The particle vector is the direction in units per millisecond, 100 / 1000 along Z.
    EXPECT_EQ(p.vector, core::vector3df(0, 0, 0.1f));
    EXPECT_NEAR(p.startVector.Z, 0.1f, 1e-6f);
    // A box 2 units wide has a half-width of 1 plus 0.00001.
    EXPECT_LE(std::abs(p.pos.X), 1.00001f);
    EXPECT_NEAR(p.pos.Y, 50.0f, 1.00001f);
  }
  // The probe sees the particles before the run moves them: the run at +500
  // moves them by 500 ms, which the next run shows.
  t += 500;
  run(1, t);
  const std::vector<scene::SParticle> before = seen->seen;
  t += 300;
  run(1, t);
  ASSERT_EQ(seen->seen.size(), 100u);
  for (size_t i = 0; i < before.size(); ++i) {
    // 0.1 units per millisecond times 500 ms is 50 units along Z.
    EXPECT_NEAR(seen->seen[i].pos.Z - before[i].pos.Z, 0.1f * 500, 1e-3f);
  }
}

TEST_F(Emitters, GravityIsAddedOnceAtTheFirstNonZeroVector) {
  vnEmitterCreateBox(1, image_.c_str(), 1, 1000, 0, 1, 1, 1);
  scene::IParticleSystemSceneNode* node = recordOf(1)->node;
  // A zero vector adds no affector and does not mark gravity as added.
  vnEmitterSetGravity(1, 0, 0, 0);
  EXPECT_EQ(node->getAffectors().size(), 1u);
  EXPECT_EQ(recordOf(1)->gravityAdded, 0u);

  vnEmitterSetGravity(1, 0, -9.8f, 0);
  // The second non-zero call adds nothing and changes nothing; the first value stays.
  vnEmitterSetGravity(1, 0, -20, 0);
  ASSERT_EQ(node->getAffectors().size(), 2u);
  EXPECT_EQ(recordOf(1)->gravityAdded, 1u);
  scene::IParticleAffector* last = *node->getAffectors().getLast();
  ASSERT_EQ(last->getType(), scene::EPAT_GRAVITY);
  auto* gravity = static_cast<scene::IParticleGravityAffector*>(last);
  // Gravity is divided by 10: -9.8 becomes -0.98.
  EXPECT_EQ(gravity->getGravity(), core::vector3df(0, -9.8f / 10, 0));
  EXPECT_EQ(gravity->getTimeForceLost(), 100000u);
}

TEST_F(Emitters, MeshEmitterEmitsFromEveryVertexOfAStaticObject) {
  vorn_test::XWriter x;
  // A quad 8 units wide centred at (3, 0, 5), so its corners span X -1 to 7 and Y -4 to 4 at Z 5.
  x.mesh(vorn_test::xQuad(8.0f, 3, 0, 5));
  vnObjectLoad(temp_.write("quad.x", x.text()).c_str(), 7);
  ASSERT_NE(vnObjectGetMeshNode(7), nullptr);

  vnEmitterCreateMesh(2, 7, image_.c_str(), 1.5f);
  ASSERT_EQ(vnEmitterExists(2), 1);
  EXPECT_EQ(recordOf(2)->isMeshEmitter, 1u);
  scene::IParticleSystemSceneNode* node = recordOf(2)->node;
  ASSERT_EQ(node->getEmitter()->getType(), scene::EPET_MESH);
  auto* mesh = static_cast<scene::IParticleMeshEmitter*>(node->getEmitter());
  // The emitter uses the mesh of the object's mesh node.
  EXPECT_EQ(mesh->getMesh(), vnObjectGetMeshNode(7)->getMesh());
  EXPECT_FALSE(mesh->isUsingNormalDirection());
  EXPECT_EQ(mesh->getDirection(), core::vector3df(0, 0, 0));
  EXPECT_EQ(mesh->getNormalDirectionModifier(), 100.0f);
  EXPECT_TRUE(mesh->getEveryMeshVertex());
  // Mesh emitters get a fixed rate of 50 per second and a life of 20 ms, whatever the scene values
  // are.
  EXPECT_EQ(mesh->getMinParticlesPerSecond(), 50u);
  EXPECT_EQ(mesh->getMaxParticlesPerSecond(), 50u);
  EXPECT_EQ(mesh->getMinLifeTime(), 20u);
  EXPECT_EQ(mesh->getMaxLifeTime(), 20u);
  EXPECT_EQ(mesh->getMaxAngleDegrees(), 0);
  EXPECT_EQ(mesh->getMinStartSize(), core::dimension2df(1.5f, 1.5f));
  EXPECT_EQ(node->getAffectors().size(), 1u);
  EXPECT_EQ(node->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);

  // The box-only operations leave a mesh emitter as it is.
  vnEmitterSetRate(2, 1000);
  vnEmitterSetDirection(2, 1, 2, 3);
  vnEmitterSetGravity(2, 0, -10, 0);
  // A limit of 0 is ignored as well, like the other box-only settings.
  vnEmitterSetLimit(2, 0);
  EXPECT_EQ(mesh->getMinParticlesPerSecond(), 50u);
  EXPECT_EQ(mesh->getDirection(), core::vector3df(0, 0, 0));
  EXPECT_EQ(node->getAffectors().size(), 1u);

  ParticleProbe* seen = probe(2);
  run(2, 1000);
  run(2, 1100);  // 100 ms at 50 per second: 5 rounds over the 4 vertices
  // 100 ms at 50 per second gives 5 rounds, and 5 rounds over 4 vertices give 20 particles.
  ASSERT_EQ(seen->seen.size(), 20u);
  std::set<std::tuple<f32, f32, f32>> at;
  for (const scene::SParticle& p : seen->seen) {
    at.insert({p.pos.X, p.pos.Y, p.pos.Z});
  }
  const std::set<std::tuple<f32, f32, f32>> corners = {
      {-1, -4, 5}, {-1, 4, 5}, {7, 4, 5}, {7, -4, 5}};
  // Every particle sits on a corner, and every corner is used.
  EXPECT_EQ(at, corners);
}

TEST_F(Emitters, MeshEmitterOnAnAnimatedObjectUsesItsNode) {
  vorn_test::XMesh quad = vorn_test::xQuad(2.0f);
  vorn_test::XWriter x;
  // Position keys moving Root from X 0 to X 5 make the object load with an animated node.
  x.frame(vorn_test::XFrame{"Root", {0, 0, 0}, {quad}, {}})
      .positionKeys("Root", {{0, {0, 0, 0}}, {10, {5, 0, 0}}});
  vnObjectLoad(temp_.write("moving.x", x.text()).c_str(), 3);
  ASSERT_NE(vnObjectGetAnimatedNode(3), nullptr);

  vnEmitterCreateMesh(4, 3, image_.c_str(), 1);
  ASSERT_EQ(vnEmitterExists(4), 1);
  scene::IParticleEmitter* emitter = recordOf(4)->node->getEmitter();
  ASSERT_EQ(emitter->getType(), scene::EPET_ANIMATED_MESH);
  auto* animated = static_cast<scene::IParticleAnimatedMeshSceneNodeEmitter*>(emitter);
  // The emitter is bound to the animated node, not to a fixed mesh.
  EXPECT_EQ(animated->getAnimatedMeshSceneNode(), vnObjectGetAnimatedNode(3));
  EXPECT_FALSE(animated->isUsingNormalDirection());
  EXPECT_EQ(animated->getNormalDirectionModifier(), 100.0f);
  // Vertices are not all used in turn; particles come at 5000 per second and live 200 to 500 ms.
  EXPECT_FALSE(animated->getEveryMeshVertex());
  EXPECT_EQ(animated->getMinParticlesPerSecond(), 5000u);
  EXPECT_EQ(animated->getMaxParticlesPerSecond(), 5000u);
  EXPECT_EQ(animated->getMinLifeTime(), 200u);
  EXPECT_EQ(animated->getMaxLifeTime(), 500u);
}

TEST_F(Emitters, NothingIsCreatedWithoutAnImageOrAMesh) {
  const u32 children = childCount();
  testing::internal::CaptureStderr();
  // A missing image and a missing object each make a create write a message containing "Arg" to
  // stderr.
  vnEmitterCreateBox(1, temp_.path("missing.png").c_str(), 1, 1000, 0, 1, 1, 1);
  vnEmitterCreateMesh(2, 99, image_.c_str(), 1);  // no object 99
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(vnEmitterExists(1), 0);
  EXPECT_EQ(vnEmitterExists(2), 0);
  EXPECT_NE(said.find("Arg"), std::string::npos) << said;
  // A failed create leaves no node in the scene.
  EXPECT_EQ(childCount(), children);

  vorn_test::XWriter x;
  x.mesh(vorn_test::xQuad(1.0f));
  vnObjectLoad(temp_.write("quad.x", x.text()).c_str(), 7);
  const u32 withObject = childCount();
  // The object exists but the image does not, so still nothing is created.
  vnEmitterCreateMesh(3, 7, temp_.path("missing.png").c_str(), 1);
  EXPECT_EQ(vnEmitterExists(3), 0);
  EXPECT_EQ(childCount(), withObject);
}

TEST_F(Emitters, OperationsByIdAndIdsWithoutAnEmitter) {
  vnEmitterCreateBox(5, image_.c_str(), 1, 1000, 0, 1, 1, 1);
  scene::IParticleSystemSceneNode* node = recordOf(5)->node;
  const u32 children = childCount();

  // A taken or impossible id registers nothing and leaves no node behind.
  testing::internal::CaptureStderr();
  // Id 5 is already taken, and 1000 is beyond the list's capacity.
  vnEmitterCreateBox(5, image_.c_str(), 1, 1000, 0, 1, 1, 1);
  vnEmitterCreateBox(1000, image_.c_str(), 1, 1000, 0, 1, 1, 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("id=5 already added"), std::string::npos) << said;
  // The first record for id 5 keeps its node.
  EXPECT_EQ(recordOf(5)->node, node);
  EXPECT_EQ(childCount(), children);

  vnEmitterHide(5);
  EXPECT_FALSE(node->isVisible());
  vnEmitterShow(5);
  EXPECT_TRUE(node->isVisible());
  vnEmitterSetPosition(5, 1, 2, 3);
  vnEmitterSetRotation(5, 10, 20, 30);
  EXPECT_EQ(node->getPosition(), core::vector3df(1, 2, 3));
  EXPECT_EQ(node->getRotation(), core::vector3df(10, 20, 30));
  vnEmitterAttachToCamera(5);
  // Attaching moves the node under the camera rig.
  EXPECT_EQ(node->getParent(), vnApp()->cameraRig);

  // 6 is free, -1 is negative and 1000 is past the capacity; every operation on them must be
  // ignored.
  for (s32 id : {6, -1, 1000}) {
    EXPECT_EQ(vnEmitterExists(id), 0);
    vnEmitterShow(id);
    vnEmitterHide(id);
    vnEmitterSetPosition(id, 1, 1, 1);
    vnEmitterSetRotation(id, 1, 1, 1);
    vnEmitterSetDirection(id, 1, 1, 1);
    vnEmitterSetGravity(id, 1, 1, 1);
    vnEmitterSetRate(id, 5);
    vnEmitterSetLifeTime(id, 5);
    vnEmitterSetLimit(id, 5);
    vnEmitterAttachToCamera(id);
    vnEmitterFree(id);
  }

  // The extra reference keeps the node alive after vnEmitterFree so that its parent can be
  // checked; the drop after the check releases it.
  node->grab();
  vnEmitterFree(5);
  EXPECT_EQ(vnEmitterExists(5), 0);
  EXPECT_EQ(node->getParent(), nullptr) << "taken out of the scene";
  node->drop();
}
