#pragma once
// The Android side, reached through the platform's Java bridge: classes,
// objects, fields and methods by name, as the app's Java-facing code uses
// them. Every object handle holds one reference on the Java side, released
// when the handle is destroyed. A call that fails on the Java side (no such
// class, field or method, or the method raised) throws AndroidJavaException.
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace orolume::platform {

class AndroidJavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AndroidJavaObject;

// A java.lang.Runnable whose body the Java side runs, on the thread that the
// method it is handed to chooses (runOnUiThread: the Android UI thread).
struct AndroidJavaRunnable {
  std::function<void()> run;
};

// An argument of a Java call.
using JavaValue = std::variant<std::nullptr_t, bool, int, std::string, const AndroidJavaObject*, AndroidJavaRunnable>;

// A handle to a Java object or class; empty handles stand for null.
class AndroidJavaObject {
 public:
  AndroidJavaObject() = default;
  // new className(args...)
  AndroidJavaObject(const std::string& className, std::vector<JavaValue> args);
  AndroidJavaObject(AndroidJavaObject&& other) noexcept;
  AndroidJavaObject& operator=(AndroidJavaObject&& other) noexcept;
  AndroidJavaObject(const AndroidJavaObject&) = delete;
  AndroidJavaObject& operator=(const AndroidJavaObject&) = delete;
  ~AndroidJavaObject();

  bool IsNull() const { return id_ == 0; }
  // The Java side's identity of the object; 0 for null.
  long id() const { return id_; }

  // Instance methods; a void or null result gives a null handle, or 0.
  AndroidJavaObject Call(const std::string& method, std::vector<JavaValue> args = {}) const;
  int CallInt(const std::string& method, std::vector<JavaValue> args = {}) const;
  std::string CallString(const std::string& method, std::vector<JavaValue> args = {}) const;
  // Static members, on a class handle.
  AndroidJavaObject CallStatic(const std::string& method, std::vector<JavaValue> args = {}) const;
  AndroidJavaObject GetStatic(const std::string& field) const;
  int GetStaticInt(const std::string& field) const;

  // Releases the reference now; the handle becomes null.
  void Dispose();

 protected:
  explicit AndroidJavaObject(long id) : id_(id) {}
  friend class AndroidJava;

 private:
  long id_ = 0;
};

// A handle to a class, found by its name ("android.widget.Toast").
class AndroidJavaClass : public AndroidJavaObject {
 public:
  explicit AndroidJavaClass(const std::string& className);
};

// The calls that the app makes into the Android side. Each reports whether it
// went through; a failure never escapes as an exception.
class AndroidBridge {
 public:
  // The engine's own Android class, whose static "currentActivity" is the
  // host activity.
  static constexpr const char* kPlayerClass = "org.orolume.engine.Player";

  // Asks the host activity to move its task to the background.
  static bool MoveTaskToBack(bool nonRoot);
};

}  // namespace orolume::platform
