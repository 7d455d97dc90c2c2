#include "app/observers/TileObserver.h"

#include "app/Terminal.h"
#include "app/Timeline.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"

namespace orolume::app {

void TileObserver::Check(AppView& app) {
  using namespace platform;
  for (int i = scenesSeen_; i < SceneManager::sceneCount(); ++i) {
    Scene* scene = SceneManager::GetSceneAt(i);
    // A tile scene holds its terrain under a root of its own name; one that
    // could not be read holds none, and the app leaves its cell empty.
    bool terrain = false;
    for (GameObject* g : scene->GetRootGameObjects()) terrain = terrain || g->name == scene->name();
    app.timeline.Line() << "tile " << Printable(scene->name())
                        << (terrain ? " loaded" : " is missing or damaged; its cell stays empty") << "\n";
  }
  scenesSeen_ = SceneManager::sceneCount();
  int placeholders = 0;
  for (GameObject* g : SceneManager::GetActiveScene()->GetRootGameObjects()) {
    placeholders += g->name == "EmptyTerrain(Clone)";
  }
  for (int i = placeholdersSeen_; i < placeholders; ++i) {
    app.timeline.Line() << "empty cell, placeholder tile\n";
  }
  placeholdersSeen_ = placeholders;
}

}  // namespace orolume::app
