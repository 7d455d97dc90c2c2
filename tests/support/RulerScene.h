#pragma once
// The rulers and their selector as the main scene builds them, alone on a
// canvas with the scene's Peak and an outline material, on a phone whose
// settings store lives in a temporary folder. Touches go through the
// simulated screen, one event a frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/Footer.h"
#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/device/Device.h"
#include "platform/render/material.h"
#include "platform/services/settings.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "scenes/RulerSelectorTree.h"
#include "tests/support/TempFolder.h"
#include "view/control/FOVSlider.h"
#include "view/control/HorizontalSlider.h"
#include "view/control/RulerSelector.h"
#include "view/control/VisibilitySlider.h"
#include "view/peaks/Peak.h"

namespace orolume::testing {

class RulerScene : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1024, kHeight = 2048;

  explicit RulerScene(float dpi) {
    device.app.dataFolder = folder;
    device.screen = {kWidth, kHeight, dpi, platform::Rect{0, 0, kWidth, kHeight}};
    // Statics live for the whole process; every case starts from their initial values.
    UI::lastDpi = 0;
    UI::CalculatScale();
    FOVSlider::value = 0;
    HorizontalSlider::value = 0;
    VisibilitySlider::value = 100;
    Footer::height = 0;
    Setting::holdDisplay = true;
    Setting::showLine = false;
    Setting::lineRateTween = platform::Tween();
  }
  ~RulerScene() override { platform::PlayerPrefs::Close(); }

  // Values in the file before the scene starts.
  void StoreFloat(const std::string& key, float v) {
    Open();
    platform::PlayerPrefs::SetFloat(key, v);
    platform::PlayerPrefs::Close();
  }
  void StoreInt(const std::string& key, int v) {
    Open();
    platform::PlayerPrefs::SetInt(key, v);
    platform::PlayerPrefs::Close();
  }
  // What the file holds, through a fresh open.
  bool Stored(const std::string& key) {
    Open();
    return platform::PlayerPrefs::HasKey(key);
  }
  float StoredFloat(const std::string& key) {
    EXPECT_TRUE(Stored(key)) << key;
    return platform::PlayerPrefs::GetFloat(key, -1000);
  }
  int StoredInt(const std::string& key) {
    EXPECT_TRUE(Stored(key)) << key;
    return platform::PlayerPrefs::GetInt(key, -1000);
  }

  // Builds the scene and runs it until every ruler has laid itself out.
  void Boot(int frames = 3) {
    platform::SceneManager::Register("RulerTest", [this](platform::Scene&) {
      platform::GameObject* canvas = scenes::Panel("Canvas");
      canvas->AddComponent<platform::Canvas>();
      peak = scenes::Node("Map")->AddComponent<Peak>();
      selector = scenes::BuildRulerSelectorTree(canvas, material, peak);
      rulers = scenes::RulersOf(*selector);
    });
    engine.Boot("RulerTest");
    engine.Frames(frames);
  }

  void Press(platform::Vector2 p) { Touch(&platform::device::Device::TouchDown, p); }
  void MoveTo(platform::Vector2 p) { Touch(&platform::device::Device::TouchMove, p); }
  void Lift(platform::Vector2 p) { Touch(&platform::device::Device::TouchUp, p); }
  void TapAt(platform::Vector2 p) {
    Press(p);
    Lift(p);
  }

  static platform::Vector2 Centre(const platform::Component* c) {
    const platform::Rect r = static_cast<platform::RectTransform*>(c->transform())->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  static bool Shown(const platform::Component* c) { return c->gameObject()->activeSelf(); }
  // The ruler's own value, which each kind's static of the same name hides.
  static float ValueOf(const RulerSlider* ruler) { return ruler->RulerSlider::value; }

  TempFolder temp{"rulers"};
  const std::string folder = temp.path();
  platform::device::Device device;
  platform::Engine engine{device};
  std::shared_ptr<platform::Material> material = std::make_shared<platform::Material>();
  Peak* peak = nullptr;
  RulerSelector* selector = nullptr;
  scenes::Rulers rulers;

 private:
  void Open() {
    platform::PlayerPrefs::Close();
    ASSERT_TRUE(platform::PlayerPrefs::Open(folder)) << platform::PlayerPrefs::LastError();
  }
  void Touch(void (platform::device::Device::*touch)(int, platform::Vector2), platform::Vector2 p) {
    (device.*touch)(0, p);
    engine.Frame();
  }
};

}  // namespace orolume::testing
