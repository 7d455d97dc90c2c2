#include "scenes/QualityPictures.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "platform/ui/ui.h"

namespace orolume {
namespace {

using namespace platform;

struct Pixel {
  std::uint8_t r, g, b, a;
};

Pixel At(const Sprite& sprite, int x, int rowFromTop) {
  const std::uint8_t* p = &sprite.rgba[static_cast<std::size_t>((rowFromTop * sprite.width + x) * 4)];
  return {p[0], p[1], p[2], p[3]};
}

// Five opaque pictures of the view from the default summit: sky over ground.
TEST(QualityPicturesTest, ShowTheSkyOverTheGroundAtEveryStep) {
  const auto pictures = scenes::DrawQualityPictures();
  ASSERT_EQ(pictures.size(), 5u);
  for (const auto& picture : pictures) {
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 2 * picture->height);
    ASSERT_EQ(picture->rgba.size(), static_cast<std::size_t>(picture->width * picture->height * 4));
    for (int x = 0; x < picture->width; x += picture->width / 8) {
      const Pixel sky = At(*picture, x, 0), ground = At(*picture, x, picture->height - 1);
      EXPECT_EQ(sky.a, 255);
      EXPECT_GT(sky.b, sky.g) << "blue above, at " << x;
      EXPECT_GT(ground.g, ground.b) << "green below, at " << x;
    }
  }
}

// Each is drawn at its own step's pixel error: the coarsest picture is not
// the finest, though it shows the same ranges.
TEST(QualityPicturesTest, TheCoarsestStepIsDrawnCoarser) {
  const auto pictures = scenes::DrawQualityPictures();
  ASSERT_EQ(pictures.size(), 5u);
  const Sprite& fine = *pictures.front();
  const Sprite& coarse = *pictures.back();
  ASSERT_EQ(fine.rgba.size(), coarse.rgba.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < fine.rgba.size(); i += 4) differ += fine.rgba[i + 1] != coarse.rgba[i + 1];
  const std::size_t pixels = fine.rgba.size() / 4;
  EXPECT_GT(differ, pixels / 50);
  EXPECT_LT(differ, pixels / 2);
}

}  // namespace
}  // namespace orolume
