#include "startup/AppDetails.h"

#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/services/android.h"

namespace orolume {

namespace {
constexpr int kFlagActivityNewTask = 268435456;  // bit 28
}

bool OpenAppDetails() {
  using platform::AndroidJavaClass;
  using platform::AndroidJavaObject;
  // Declared outermost first, so that the handles release innermost first:
  // the intent, the URI, the Uri class, the activity, the entry class. They
  // release on the way out of a failure too.
  try {
    AndroidJavaClass player(platform::AndroidBridge::kPlayerClass);
    AndroidJavaObject activity = player.GetStatic("currentActivity");
    const std::string packageName = activity.CallString("getPackageName");
    AndroidJavaClass uriClass("android.net.Uri");
    AndroidJavaObject uri = uriClass.CallStatic("fromParts", {std::string("package"), packageName, nullptr});
    AndroidJavaObject intent("android.content.Intent",
                             {std::string("android.settings.APPLICATION_DETAILS_SETTINGS"), &uri});
    intent.Call("addCategory", {std::string("android.intent.category.DEFAULT")});
    intent.Call("setFlags", {kFlagActivityNewTask});
    activity.Call("startActivity", {&intent});
    return true;
  } catch (const std::exception& e) {
    platform::Debug::LogError(std::string("the app-details page did not open: ") + e.what());
    return false;
  }
}

}  // namespace orolume
