// Material renderer services that record the constants a callback sends,
// over a real driver for the transforms.
#pragma once

#include <irrlicht.h>

#include <string>
#include <vector>

namespace vorn_test {

// One constant sent: by name (register -1) or by register (name empty).
struct SentConstant {
  // True when the constant went to the pixel stage.
  bool pixel;
  std::string name;
  // -1 for a constant sent by name.
  irr::s32 registerIndex;
  std::vector<irr::f32> floats;
};

// Records each float constant as one SentConstant, in the order sent. The bool and integer forms
// return false and record nothing.
class RecordingServices : public irr::video::IMaterialRendererServices {
 public:
  explicit RecordingServices(irr::video::IVideoDriver* driver) : driver_(driver) {}

  void setBasicRenderStates(const irr::video::SMaterial&, const irr::video::SMaterial&,
                            bool) override {}
  bool setVertexShaderConstant(const irr::c8* name, const irr::f32* floats, int count) override {
    return byName(false, name, floats, count);
  }
  bool setVertexShaderConstant(const irr::c8*, const bool*, int) override { return false; }
  bool setVertexShaderConstant(const irr::c8*, const irr::s32*, int) override { return false; }
  void setVertexShaderConstant(const irr::f32* data, irr::s32 first, irr::s32 count) override {
    byRegister(false, data, first, count);
  }
  bool setPixelShaderConstant(const irr::c8* name, const irr::f32* floats, int count) override {
    return byName(true, name, floats, count);
  }
  bool setPixelShaderConstant(const irr::c8*, const bool*, int) override { return false; }
  bool setPixelShaderConstant(const irr::c8*, const irr::s32*, int) override { return false; }
  void setPixelShaderConstant(const irr::f32* data, irr::s32 first, irr::s32 count) override {
    byRegister(true, data, first, count);
  }
  // Gives the callback the driver passed in, from which it can read transforms.
  irr::video::IVideoDriver* getVideoDriver() override { return driver_; }

  std::vector<SentConstant> sent;

 private:
  // Copies count floats, so the record stays valid after the caller's buffer changes.
  bool byName(bool pixel, const char* name, const irr::f32* floats, int count) {
    sent.push_back({pixel, name, -1, std::vector<irr::f32>(floats, floats + count)});
    return true;
  }
  void byRegister(bool pixel, const irr::f32* data, irr::s32 first, irr::s32 count) {
    // Here count is a number of four-float registers, so 4 * count floats are copied. For example,
    // first 6 with count 2 records 8 floats.
    sent.push_back({pixel, "", first, std::vector<irr::f32>(data, data + 4 * count)});
  }
  irr::video::IVideoDriver* driver_;
};

}  // namespace vorn_test
