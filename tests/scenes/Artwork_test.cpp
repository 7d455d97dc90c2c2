// Every image that the scene builders make is drawn with a picture, unless it
// is marked as a deliberate plain fill: an image left without its artwork
// shows as a blank box.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/icon.h"
#include "platform/ui/ui.h"
#include "scenes/PermissionScene.h"
#include "scenes/Scenes.h"
#include "scenes/PermissionScene.h"
#include "tests/support/MainScene.h"

namespace orolume {
namespace {

using namespace platform;

// The images, active or not, that would draw as a flat box.
std::vector<std::string> BlankImages() {
  std::vector<std::string> blank;
  for (const Image* image : FindObjectsOfType<Image>(true)) {
    const Sprite* sprite = image->sprite.get();
    const bool picture = sprite && sprite->width > 0 && sprite->height > 0 && !sprite->rgba.empty();
    // A clear image only takes taps.
    if (picture || image->plainFill || !(image->color.a > 0)) continue;
    blank.push_back(testing::PathOf(*image->gameObject()));
  }
  return blank;
}

class ArtworkTest : public testing::MainSceneTest {};

TEST_F(ArtworkTest, EveryImageOfTheScenesHasAPictureOrIsAPlainFill) {
  engine.Boot(scenes::kFirstScene);
  engine.Frame();
  std::string listed;
  for (const std::string& path : BlankImages()) listed += "\n  " + path;
  EXPECT_TRUE(listed.empty()) << "the permission screen's images without a picture:" << listed;

  StartView();
  listed.clear();
  for (const std::string& path : BlankImages()) listed += "\n  " + path;
  EXPECT_TRUE(listed.empty()) << "the main scene's images without a picture:" << listed;
}

// Each sign says what its control does: the freeze button pauses and plays,
// and the detail panel's altitude reads as a height, not as the copy sign
// that no row but a copying one may show.
TEST_F(ArtworkTest, TheSignsSayWhatTheirControlsDo) {
  StartView();
  std::map<std::string, IconName> signs;
  for (const Icon* icon : FindObjectsOfType<Icon>(true)) signs[testing::PathOf(*icon->gameObject())] = icon->name;
  const auto sign = [&](const std::string& path) {
    const auto it = signs.find(path);
    EXPECT_NE(it, signs.end()) << path;
    return it == signs.end() ? IconName::Camera : it->second;
  };
  EXPECT_EQ(sign("Canvas/Header/Locking/Pivot/Pause/Glyph"), IconName::Pause);
  EXPECT_EQ(sign("Canvas/Header/Locking/Pivot/Play/Glyph"), IconName::Play);
  EXPECT_EQ(sign("Canvas/LockingHints/PauseHint/Glyph"), IconName::Pause);
  EXPECT_EQ(sign("Canvas/LockingHints/PlayHint/Glyph"), IconName::Play);
  EXPECT_EQ(sign("Canvas/TouchSurface/Detail/DetailPanel/Altitude/Icon"), IconName::Height);
  for (const auto& [path, name] : signs) {
    if (path.find("/DetailPanel/") == std::string::npos || name != IconName::Layers) continue;
    EXPECT_TRUE(path.find("/NameItem/") != std::string::npos || path.find("/GpsItem/") != std::string::npos)
        << path << " shows the copy sign but does not copy";
  }
}

}  // namespace
}  // namespace orolume
