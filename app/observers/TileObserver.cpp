#include "app/observers/TileObserver.h"

#include "app/Terminal.h"
#include "platform/ui/ui_text.h"
#include "app/Timeline.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace orolume::app {

void TileObserver::Check(AppView& app) {
  using namespace platform;
  for (int i = scenesSeen_; i < SceneManager::sceneCount(); ++i) {
    app.timeline.Line() << "tile " << Printable(SceneManager::GetSceneAt(i)->name()) << " loaded\n";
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
