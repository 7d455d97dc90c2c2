#pragma once
#include <functional>
#include <string>

namespace orolume::platform {

class Component;

class Application {
 public:
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  static std::string productName();
  // The app's persistent data folder.
  static std::string persistentDataPath();
  static bool FolderExists(const std::string& path);
  // Asks the platform to end the app.
  static void Quit();
  // Hands the address to the phone, which opens it in the browser or the
  // mail app. Only http, https and mailto addresses go; anything else is
  // refused with a log line.
  static void OpenURL(const std::string& url);
  // Runs `handler` before every rendered frame, in registration order, for as
  // long as `owner` lives.
  static void AddBeforeRender(Component* owner, std::function<void()> handler);
};

}  // namespace orolume::platform
