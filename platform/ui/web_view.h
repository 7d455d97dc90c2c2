#pragma once
#include "platform/core/object.h"

namespace orolume::platform {

// A web page embedded in the interface. The desktop build has no browser
// engine: the view shows nothing, and only its visibility is kept.
class WebView : public Component {
 public:
  bool visible = true;
  void SetVisibility(bool shown) { visible = shown; }
};

}  // namespace orolume::platform
