#pragma once
// The real main scene on a scripted phone, run until the start-up screen has
// closed and the view shows its labels; taps go through the simulated screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/device/Device.h"
#include "startup/Loading.h"
#include "tests/support/MainView.h"
#include "tests/support/TempFolder.h"

namespace orolume::testing {

// An object's path from its root, as "Canvas/Header/RollBar", for messages
// that name what was found.
inline std::string PathOf(const platform::GameObject& g) {
  std::string path = g.name;
  for (const platform::Transform* t = g.transform()->parent(); t; t = t->parent()) {
    path = t->gameObject()->name + "/" + path;
  }
  return path;
}

class MainSceneTest : public ::testing::Test {
 protected:
  // A phone of the runner's size with a bottom inset, so that the footer has
  // something to cover.
  static constexpr int kWidth = 1080, kHeight = 2340;
  static constexpr float kDpi = 440;
  static constexpr float kBottomInset = 60;
  static constexpr double kTapSeconds = 0.6;  // past the confirmed-tap window

  static MainPhone Phone(const std::string& folder) {
    MainPhone phone;
    phone.width = kWidth;
    phone.height = kHeight;
    phone.dpi = kDpi;
    phone.bottomInset = kBottomInset;
    phone.picturesFolder = folder;
    return phone;
  }
  // A second phone like this one, for a second run.
  static platform::device::Device& Configure(platform::device::Device& d, const std::string& folder) {
    return MainView::SetUp(d, Phone(folder));
  }

  void StartView() {
    view.Start();
    ASSERT_FALSE(Loading::open) << "the main view is up";
  }

  double Now() const { return static_cast<double>(engine.nanos()) / 1e9; }

  // Runs until the banner advert shows, which raises the interface above it.
  void WaitForBanner() {
    constexpr double kLatestSeconds = 20;
    while (!(device.ads.banner.loaded && device.ads.banner.visible) && Now() < kLatestSeconds) engine.Frame();
    std::string progress;
    for (const std::string& line : device.ads.progress) progress += "\n  " + line;
    ASSERT_TRUE(device.ads.banner.loaded && device.ads.banner.visible) << "the banner advert shows:" << progress;
  }

  // A finger's tap at `point`, then time for what it sets off.
  void TapAt(platform::Vector2 point) {
    device.Tap(Now(), 0, point);
    engine.Advance(kTapSeconds);
  }

  // Every active object of the loaded scenes, parents first.
  void ForEachObject(const std::function<void(platform::GameObject&)>& visit) {
    const std::function<void(platform::GameObject&)> walk = [&](platform::GameObject& g) {
      if (!g.activeSelf()) return;
      visit(g);
      for (std::size_t i = 0; i < g.children().size(); ++i) walk(*g.children()[i]);
    };
    for (const auto& scene : engine.scenes()) {
      if (!scene->isLoaded()) continue;
      for (platform::GameObject* root : scene->GetRootGameObjects()) walk(*root);
    }
  }

  // Made first and removed last, after the engine has closed what it wrote there.
  TempFolder temp{"main-scene"};
  const std::string folder = temp.path();
  MainView view{Phone(folder)};
  platform::device::Device& device = view.device;
  platform::Engine& engine = view.engine;
};

}  // namespace orolume::testing
