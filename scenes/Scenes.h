#pragma once
#include <memory>

#include "platform/core/object.h"

namespace orolume {
class Footer;
class Header;
class PresentPeak;
class Toast;
}  // namespace orolume

namespace orolume::platform {
class Material;
class RectTransform;
}

namespace orolume::scenes {

// Registers every scene of the app with the engine: "Map" and the tiles.
void RegisterAll();

void BuildMap();
void BuildTile(int n);
void RegisterTiles();

// Parts of "Map" that tests build on their own too.
platform::GameObject* BuildLabelTemplate(platform::GameObject* parent);
Toast* BuildToast(const char* name, platform::GameObject* parent, bool isCenter);
PresentPeak* BuildPresentPeak(platform::GameObject* parent);
Header* BuildHeader(platform::GameObject* parent);
Footer* BuildFooter(platform::GameObject* parent, platform::RectTransform* advertisement);
// The terrain outlines' material, with the values its setters start from.
std::shared_ptr<platform::Material> MakeOutlineMaterial();

}  // namespace orolume::scenes
