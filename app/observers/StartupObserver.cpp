/*
 * Waits for the main scene, fills in the shared view's pointers to its objects, and reports the
 * start-up screen's progress. Observers that test those pointers stay idle until then.
 */
#include "app/observers/StartupObserver.h"

#include "app/Terminal.h"
#include "app/Timeline.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "startup/Loading.h"
#include "view/geo/GPS.h"
#include "view/geo/Map.h"
#include "view/peaks/Peak.h"

namespace orolume::app {

void StartupObserver::Check(AppView& app) {
  // Goes first, so that a start-up message can be reported in the same check that finds the scene.
  FindMap(app);
  Loading* loading = app.loading;
  if (loading && loading->info && loading->info->text != message_) {
    message_ = loading->info->text;
    app.timeline.Line() << "start-up screen \"" << Printable(PlainText(message_)) << "\"\n";
  }
  if (Loading::loadMapStep != mapStep_) {
    mapStep_ = Loading::loadMapStep;
    app.timeline.Line() << "first map load step " << mapStep_ << "\n";
    // True at step 2 only; the peak listing waits for it.
    app.placed = mapStep_ == 2;
  }
  // Requires the loading object, so that a closed state before the scene loads does not count as
  // closing.
  if (screenOpen_ && loading && !Loading::open) {
    screenOpen_ = false;
    app.timeline.Line() << "start-up screen closes\n";
  }
}

void StartupObserver::FindMap(AppView& app) {
  const platform::Scene* scene = platform::SceneManager::GetSceneByName("Map");
  if (app.map || !scene || !scene->isLoaded()) return;
  app.map = platform::FindObjectOfType<Map>();
  app.peak = platform::FindObjectOfType<Peak>();
  app.gps = platform::FindObjectOfType<GPS>();
  app.loading = platform::FindObjectOfType<Loading>();
  app.timeline.Line() << "scene Map loads\n";
  // A refused catalogue leaves the scene's empty slots, which are no peaks;
  // the run goes on, as the app does, and fails at its end.
  app.catalogued = app.peak && !app.peak->catalogueError;
  if (app.catalogued) {
    app.timeline.out() << "catalogue: " << app.peak->data.size() << " peaks\n";
  } else {
    // A peak object present here has an error set, or the catalogue would count as loaded, so the
    // dereference holds.
    app.timeline.out() << "catalogue not loaded: "
                       << (app.peak ? Printable(*app.peak->catalogueError) : "the scene has no catalogue") << "\n";
  }
}

}  // namespace orolume::app
