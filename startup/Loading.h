#pragma once
#include <string>

#include "platform/core/object.h"
#include "platform/core/tween.h"

namespace orolume::platform {
class CanvasGroup;
class RectTransform;
class Text;
class VerticalLayoutGroup;
}  // namespace orolume::platform

namespace orolume {

class Advertisement;
class Compass;
class GPS;
class LoadingButton;

// The start-up screen over "Map": waits for the AR service, starts the
// location service (retrying without limit), asks for the first map load
// and fades out once the centre tile is in place.
class Loading : public platform::Component {
 public:
  static bool open;       // showing; false from the moment it starts closing
  static int loadMapStep;  // 0 not started, 1 loading, 2 first tile in place
  static bool supported;  // an install of the AR service was requested

  bool isStartGPS = false;
  bool alreadyCheckGPS = false;
  float dpiScale = 0;
  float screenWidth = 0;
  float rate = 1;
  platform::Tween tween;

  // Scene references.
  platform::Ref<platform::RectTransform> panel;
  platform::Ref<platform::VerticalLayoutGroup> layout;
  platform::Ref<platform::RectTransform> icon;
  platform::Ref<platform::Text> info;
  platform::Ref<platform::Text> ellipsisGap;
  platform::Ref<platform::GameObject> button;
  platform::Ref<LoadingButton> loadingButton;
  platform::Ref<GPS> gps;
  platform::Ref<Compass> compass;
  platform::Ref<Advertisement> advertisement;
  platform::Ref<platform::Component> arSession;

  void Awake() override;
  void Start() override;
  void Update() override;

  void SetInfo(const std::string& msg, bool ellipsis);
  void StartGPS();
  void CheckGPS();
  void LoadMap();
  void SetProgress(float progress);
  void Close();

 private:
  void Layout();
  void ShowButton(bool shown, int role);
  void OnGPS(bool successful, const std::string& message);
  void OnMapReady(bool isOutOfRange);

  platform::Ref<platform::CanvasGroup> group_;
};

inline bool Loading::open = true;
inline int Loading::loadMapStep = 0;
inline bool Loading::supported = false;

}  // namespace orolume
