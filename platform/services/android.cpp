/*
 * Simulates the Java side that the app reaches through string-named calls. A handle carries just a
 * reference number; the object behind it lives in the device's Android state and is told apart by
 * class name. Method calls and field reads go through Enter, which finds the target, records
 * method calls and raises failures set on the device, after which the method matches class, name
 * and arguments by hand. Results are new references owned by the returned handle, and Dispose
 * gives them back. Errors surface as AndroidJavaException.
 */
#include "platform/services/android.h"

#include <algorithm>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/Device.h"

namespace orolume::platform {

using JavaSide = device::AndroidState::Object;

namespace {

// These names serve as type tags: comparing className with them decides which members an object
// answers to.
constexpr const char* kActivityClass = "android.app.Activity";
constexpr const char* kToastClass = "android.widget.Toast";
constexpr const char* kUriClass = "android.net.Uri";
constexpr const char* kIntentClass = "android.content.Intent";
constexpr const char* kLayoutParamsClass = "android.view.WindowManager$LayoutParams";
constexpr const char* kVersionClass = "android.os.Build$VERSION";
constexpr const char* kWindowClass = "android.view.Window";
constexpr const char* kPackageManagerClass = "android.content.pm.PackageManager";
constexpr const char* kDrawableClass = "android.graphics.drawable.BitmapDrawable";
constexpr const char* kBitmapClass = "android.graphics.Bitmap";
constexpr const char* kTaskDescriptionClass = "android.app.ActivityManager$TaskDescription";
// The first API level with a status-bar colour and task descriptions.
constexpr int kLollipop = 21;
constexpr int kLengthShort = 0;
constexpr int kLengthLong = 1;

// Throws instead of returning null, so a call without an engine fails in the same way as a Java
// error and callers need one catch.
device::Device& Dev() {
  Engine* engine = Engine::Current();
  if (!engine) throw AndroidJavaException("no Android side to call");
  return engine->device();
}

// How a call names its target in the device's record.
std::string Shown(const JavaSide& o) {
  if (o.className == kActivityClass) return "currentActivity";
  // A class and its instances share one className, so isClass tells them apart: the record shows
  // "Toast" for the class and "toast" for an instance.
  if (o.className == kToastClass) return o.isClass ? "Toast" : "toast";
  if (o.className == AndroidBridge::kPlayerClass) return "Player";
  if (o.className == kUriClass) return o.isClass ? "Uri" : "uri";
  if (o.className == kIntentClass) return "intent";
  if (o.className == kLayoutParamsClass) return "LayoutParams";
  if (o.className == kVersionClass) return "VERSION";
  if (o.className == kWindowClass) return "window";
  if (o.className == kPackageManagerClass) return "packageManager";
  if (o.className == kDrawableClass) return "icon";
  if (o.className == kBitmapClass) return "bitmap";
  if (o.className == kTaskDescriptionClass) return "taskDescription";
  return o.className;
}

std::string Shown(const JavaValue& v, const device::AndroidState& android) {
  struct Visitor {
    const device::AndroidState& android;
    std::string operator()(std::nullptr_t) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    // A null pointer and a handle whose reference the device no longer knows both show as "null".
    std::string operator()(const AndroidJavaObject* o) const {
      const JavaSide* found = o ? android.Find(o->id()) : nullptr;
      return found ? Shown(*found) : "null";
    }
    std::string operator()(const AndroidJavaRunnable&) const { return "runnable"; }
  };
  return std::visit(Visitor{android}, v);
}

// Records a method call on the device (field reads are not calls) and raises
// it when the device is set to fail that member.
const JavaSide& Enter(long reference, const std::string& member, const std::vector<JavaValue>& args,
                      bool isField = false) {
  device::Device& d = Dev();
  const JavaSide* target = d.android.Find(reference);
  // A disposed or moved-from handle has reference 0 and stands for a Java null. This is raised
  // before anything is recorded.
  if (!target) throw AndroidJavaException("java.lang.NullPointerException: " + member + " on null");
  std::string shown;
  for (const JavaValue& a : args) shown += (shown.empty() ? "" : ", ") + Shown(a, d.android);
  // Recorded before the failure check, so a call set to fail still appears. A toast's creation
  // reads as Toast.makeText(currentActivity, "Hi", 0).
  if (!isField) d.bridgeCalls.push_back(Shown(*target) + "." + member + "(" + shown + ")");
  // Matched by member name alone, whatever the target's class. Field reads are not recorded but
  // can be made to fail here too.
  if (std::find(d.failingBridgeMethods.begin(), d.failingBridgeMethods.end(), member) != d.failingBridgeMethods.end()) {
    Debug::LogError("android: " + Shown(*target) + "." + member + " failed");
    throw AndroidJavaException("java.lang.RuntimeException: " + member + " failed");
  }
  // This is the device's own entry, not a copy, so what a caller reads from it is the object's
  // current state.
  return *target;
}

// Being noreturn lets methods with a result end in this call without a return statement after it.
[[noreturn]] void NoSuch(const char* what, const JavaSide& target, const std::string& member) {
  throw AndroidJavaException(std::string("java.lang.") + what + ": " + target.className + "." + member);
}

// Gives null both when the argument is absent and when it has another type, so one test covers
// both. Nothing is converted: a bool does not pass for an int.
template <class T>
const T* Arg(const std::vector<JavaValue>& args, std::size_t i) {
  return i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
}

}  // namespace

// Builds handles from the Java side's references.
class AndroidJava {
 public:
  // The new reference passes straight to the handle, which releases it when it is destroyed.
  static AndroidJavaObject Handle(JavaSide object) { return AndroidJavaObject(Dev().android.NewReference(std::move(object))); }
  // Accepts the classes the app may look up by name; the others, such as the window or the bitmap,
  // are reached through calls. The result is a bare reference, because the AndroidJavaClass
  // constructor hands it to its base.
  static long Class(const std::string& name) {
    if (name != AndroidBridge::kPlayerClass && name != kToastClass && name != kUriClass && name != kIntentClass &&
        name != kLayoutParamsClass && name != kVersionClass) {
      throw AndroidJavaException("java.lang.ClassNotFoundException: " + name);
    }
    return Dev().android.NewReference({name, true, {}, {}, {}});
  }
};

AndroidJavaObject::AndroidJavaObject(const std::string& className, std::vector<JavaValue> args) {
  device::Device& d = Dev();
  std::string shown;
  for (const JavaValue& a : args) shown += (shown.empty() ? "" : ", ") + Shown(a, d.android);
  d.bridgeCalls.push_back("new " + className + "(" + shown + ")");
  // The name "<init>" makes construction fail for every class, after the attempt has been
  // recorded.
  if (std::find(d.failingBridgeMethods.begin(), d.failingBridgeMethods.end(), "<init>") != d.failingBridgeMethods.end()) {
    Debug::LogError("android: new " + className + " failed");
    throw AndroidJavaException("java.lang.RuntimeException: new " + className + " failed");
  }
  if (className == kIntentClass) {
    // new Intent(String action, Uri uri)
    const auto* action = Arg<std::string>(args, 0);
    const auto* uri = Arg<const AndroidJavaObject*>(args, 1);
    // Checks the pointer in the argument as well as the argument itself, since a null handle
    // pointer is a valid value to pass.
    const JavaSide* uriSide = uri && *uri ? d.android.Find((*uri)->id()) : nullptr;
    // The second argument must be a Uri instance; the Uri class itself is refused. Arguments that
    // do not fit fall through to the NoSuchMethodError at the end.
    if (action && uriSide && uriSide->className == kUriClass && !uriSide->isClass) {
      JavaSide intent{kIntentClass, false, {}, {}, {}};
      intent.intent.action = *action;
      // The Uri's text is copied, so the intent does not depend on the Uri handle staying alive.
      intent.intent.data = uriSide->text;
      id_ = d.android.NewReference(std::move(intent));
      return;
    }
  }
  // Below API level 21 this branch is skipped, and the constructor is reported as not existing.
  if (className == kTaskDescriptionClass && d.android.sdkInt >= kLollipop) {
    // new TaskDescription(String label, Bitmap icon, int colorPrimary); the label may be null
    const auto* label = Arg<std::string>(args, 0);
    // Tells an explicit null label, which is stored as an empty string, from an absent or wrongly
    // typed one, which is refused.
    const bool noLabel = Arg<std::nullptr_t>(args, 0) != nullptr;
    const auto* icon = Arg<const AndroidJavaObject*>(args, 1);
    const JavaSide* iconSide = icon && *icon ? d.android.Find((*icon)->id()) : nullptr;
    const auto* color = Arg<int>(args, 2);
    if ((label || noLabel) && iconSide && iconSide->className == kBitmapClass && color && args.size() == 3) {
      JavaSide task{kTaskDescriptionClass, false, {}, {}, {}};
      task.task = {label ? *label : std::string(), iconSide->text, *color};
      id_ = d.android.NewReference(std::move(task));
      return;
    }
  }
  throw AndroidJavaException("java.lang.NoSuchMethodError: no such constructor of " + className + "(" + shown + ")");
}

// The source is left with 0, so exactly one handle releases the reference.
AndroidJavaObject::AndroidJavaObject(AndroidJavaObject&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

AndroidJavaObject& AndroidJavaObject::operator=(AndroidJavaObject&& other) noexcept {
  // Without this test, moving a handle onto itself would release the reference it is meant to
  // keep.
  if (this != &other) {
    Dispose();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

AndroidJavaObject::~AndroidJavaObject() { Dispose(); }

void AndroidJavaObject::Dispose() {
  // Zero means no reference, which makes a second Dispose harmless and lets moved-from handles be
  // destroyed.
  if (id_ == 0) return;
  // Asks the engine directly instead of through Dev: this runs in destructors and in a noexcept
  // move, where an exception would end the program.
  if (Engine* engine = Engine::Current()) engine->device().android.Release(id_);
  id_ = 0;
}

AndroidJavaObject AndroidJavaObject::Call(const std::string& method, std::vector<JavaValue> args) const {
  // Comes before any matching, so a method that turns out not to exist is still recorded.
  const JavaSide& target = Enter(id_, method, args);
  device::Device& d = Dev();
  if (target.className == kActivityClass && method == "runOnUiThread") {
    const AndroidJavaRunnable* runnable = Arg<AndroidJavaRunnable>(args, 0);
    if (!runnable || !runnable->run) throw AndroidJavaException("java.lang.NullPointerException: no runnable");
    // The runnable is handed to the device's Post and not called here. An empty one was refused
    // above, before it could be posted.
    d.android.Post(runnable->run);
    return {};
  }
  // The argument has no effect on the outcome; it is visible in the call record alone.
  if (target.className == kActivityClass && method == "moveTaskToBack") {
    d.MoveToBackground();
    return {};
  }
  if (target.className == kToastClass && !target.isClass && method == "show") {
    // Each show adds an entry, so showing the same toast twice lists its text twice.
    d.android.toasts.push_back(target.text);
    return {};
  }
  // The entry from Enter is const, so the intent is looked up again below to get a version that
  // can be changed.
  if (target.className == kIntentClass && !target.isClass) {
    // Both return the intent itself, which the app does not use.
    device::StartedActivity& intent = d.android.Find(id_)->intent;
    if (method == "addCategory") {
      const auto* category = Arg<std::string>(args, 0);
      if (!category) throw AndroidJavaException("java.lang.IllegalArgumentException: addCategory(String)");
      intent.categories.push_back(*category);
      return {};
    }
    if (method == "setFlags") {
      const auto* flags = Arg<int>(args, 0);
      if (!flags) throw AndroidJavaException("java.lang.IllegalArgumentException: setFlags(int)");
      // Replaces the earlier flags, whereas addCategory adds to the list.
      intent.flags = *flags;
      return {};
    }
  }
  // Each call makes a new window object, but flags and bar colour are kept on the device, so every
  // window handle acts on the same state.
  if (target.className == kActivityClass && method == "getWindow" && args.empty()) {
    return AndroidJava::Handle({kWindowClass, false, {}, {}, {}});
  }
  if (target.className == kWindowClass && (method == "clearFlags" || method == "addFlags")) {
    const auto* flags = Arg<int>(args, 0);
    if (!flags) throw AndroidJavaException("java.lang.IllegalArgumentException: " + method + "(int)");
    if (method == "clearFlags") {
      // Clears just the given bits: flags 6 with 2 cleared leave 4. Bits that were not set stay
      // unset.
      d.android.windowFlags &= ~*flags;
    } else {
      d.android.windowFlags |= *flags;
    }
    return {};
  }
  // On API levels below 21 the condition fails and the call ends in NoSuchMethodError.
  if (target.className == kWindowClass && method == "setStatusBarColor" && d.android.sdkInt >= kLollipop) {
    const auto* color = Arg<int>(args, 0);
    if (!color) throw AndroidJavaException("java.lang.IllegalArgumentException: setStatusBarColor(int)");
    d.android.statusBarColor = *color;
    return {};
  }
  if (target.className == kActivityClass && method == "getPackageManager" && args.empty()) {
    return AndroidJava::Handle({kPackageManagerClass, false, {}, {}, {}});
  }
  if (target.className == kPackageManagerClass && method == "getApplicationIcon") {
    const auto* package = Arg<std::string>(args, 0);
    if (!package) throw AndroidJavaException("java.lang.IllegalArgumentException: getApplicationIcon(String)");
    // The app's own package is the one package known here; another name raises the exception for
    // an unknown package.
    if (*package != d.android.packageName) {
      throw AndroidJavaException("android.content.pm.PackageManager$NameNotFoundException: " + *package);
    }
    // The package name stands in for the picture: it passes as text from the drawable to the
    // bitmap and from there into the task description's icon.
    return AndroidJava::Handle({kDrawableClass, false, *package, {}, {}});
  }
  if (target.className == kDrawableClass && method == "getBitmap" && args.empty()) {
    return AndroidJava::Handle({kBitmapClass, false, target.text, {}, {}});
  }
  if (target.className == kActivityClass && method == "setTaskDescription" && d.android.sdkInt >= kLollipop) {
    const auto* task = Arg<const AndroidJavaObject*>(args, 0);
    const JavaSide* side = task && *task ? d.android.Find((*task)->id()) : nullptr;
    // A null handle, a released one and an object of another class are all refused alike, before
    // the device's state is touched.
    if (!side || side->className != kTaskDescriptionClass) {
      throw AndroidJavaException("java.lang.IllegalArgumentException: setTaskDescription(TaskDescription)");
    }
    d.android.taskDescription = side->task;
    return {};
  }
  if (target.className == kActivityClass && method == "startActivity") {
    const auto* intent = Arg<const AndroidJavaObject*>(args, 0);
    const JavaSide* side = intent && *intent ? d.android.Find((*intent)->id()) : nullptr;
    if (!side || side->className != kIntentClass) {
      throw AndroidJavaException("java.lang.IllegalArgumentException: startActivity(Intent)");
    }
    // One settings page can be opened; other actions fail as if no activity handled them, and
    // nothing is added to the started list.
    if (side->intent.action != "android.settings.APPLICATION_DETAILS_SETTINGS") {
      throw AndroidJavaException("android.content.ActivityNotFoundException: " + side->intent.action);
    }
    // A copy is stored, so later changes to the intent's flags or categories do not alter this
    // record.
    d.android.startedActivities.push_back(side->intent);
    // The page covers the app until the user comes back.
    d.MoveToBackground();
    return {};
  }
  NoSuch("NoSuchMethodError", target, method);
}

int AndroidJavaObject::CallInt(const std::string& method, std::vector<JavaValue> args) const {
  // No method with an int result exists here. Enter still runs first, so the call is recorded and
  // a null target or a set failure is reported ahead of NoSuchMethodError.
  NoSuch("NoSuchMethodError", Enter(id_, method, args), method);
}

std::string AndroidJavaObject::CallString(const std::string& method, std::vector<JavaValue> args) const {
  const JavaSide& target = Enter(id_, method, args);
  // The one string method offered, and only without arguments; with arguments it counts as a
  // different, unknown method.
  if (target.className == kActivityClass && method == "getPackageName" && args.empty()) return Dev().android.packageName;
  NoSuch("NoSuchMethodError", target, method);
}

AndroidJavaObject AndroidJavaObject::CallStatic(const std::string& method, std::vector<JavaValue> args) const {
  const JavaSide& target = Enter(id_, method, args);
  // Static methods need the class object itself: calling makeText on a toast instance ends in
  // NoSuchMethodError.
  if (target.isClass && target.className == kToastClass && method == "makeText") {
    const auto* context = Arg<const AndroidJavaObject*>(args, 0);
    const auto* text = Arg<std::string>(args, 1);
    const auto* length = Arg<int>(args, 2);
    // The context must be a handle that is not null, but its class is not checked.
    if (!context || !*context || (*context)->IsNull() || !text || !length) {
      throw AndroidJavaException("java.lang.IllegalArgumentException: makeText(context, text, duration)");
    }
    // The duration is required above but not kept; the toast carries its text alone.
    return AndroidJava::Handle({kToastClass, false, *text, {}, {}});
  }
  if (target.isClass && target.className == kUriClass && method == "fromParts") {
    // Uri.fromParts(scheme, schemeSpecificPart, fragment)
    const auto* scheme = Arg<std::string>(args, 0);
    const auto* part = Arg<std::string>(args, 1);
    if (!scheme || !part || args.size() != 3) {
      throw AndroidJavaException("java.lang.IllegalArgumentException: fromParts(scheme, ssp, fragment)");
    }
    std::string text = *scheme + ":" + *part;
    // Three arguments are required, yet the fragment may be null: "package", "com.example.app" and
    // null give "package:com.example.app", while a fragment "top" would add "#top".
    if (const auto* fragment = Arg<std::string>(args, 2)) text += "#" + *fragment;
    return AndroidJava::Handle({kUriClass, false, text, {}, {}});
  }
  NoSuch("NoSuchMethodError", target, method);
}

AndroidJavaObject AndroidJavaObject::GetStatic(const std::string& field) const {
  // The last argument marks a field read, which keeps it out of the call record.
  const JavaSide& target = Enter(id_, field, {}, true);
  if (target.isClass && target.className == AndroidBridge::kPlayerClass && field == "currentActivity") {
    // Each read gives a new reference to an activity object, released with its own handle.
    return AndroidJava::Handle({kActivityClass, false, {}, {}, {}});
  }
  NoSuch("NoSuchFieldError", target, field);
}

int AndroidJavaObject::GetStaticInt(const std::string& field) const {
  const JavaSide& target = Enter(id_, field, {}, true);
  if (target.isClass && target.className == kToastClass) {
    if (field == "LENGTH_LONG") return kLengthLong;
    if (field == "LENGTH_SHORT") return kLengthShort;
  }
  // These come from the device state's own constants, so flags the app reads here match the bits
  // it passes back to addFlags and clearFlags.
  if (target.isClass && target.className == kLayoutParamsClass) {
    if (field == "FLAG_FULLSCREEN") return device::AndroidState::kFlagFullscreen;
    if (field == "FLAG_FORCE_NOT_FULLSCREEN") return device::AndroidState::kFlagForceNotFullscreen;
    if (field == "FLAG_DRAWS_SYSTEM_BAR_BACKGROUNDS") return device::AndroidState::kFlagDrawsSystemBarBackgrounds;
  }
  // Read from the device at each call, so it agrees with the level that the checks in Call and the
  // constructor use.
  if (target.isClass && target.className == kVersionClass && field == "SDK_INT") return Dev().android.sdkInt;
  NoSuch("NoSuchFieldError", target, field);
}

// The lookup runs before the base is built, so an unknown class name throws and leaves no
// reference to release.
AndroidJavaClass::AndroidJavaClass(const std::string& className) : AndroidJavaObject(AndroidJava::Class(className)) {}

// ---- calls of the app ----------------------------------------------------------

bool AndroidBridge::MoveTaskToBack(bool nonRoot) {
  // The first lookup is inside the try as well, so a call without an engine returns false like a
  // failure at any later step. The handles made so far are released as the block is left.
  try {
    AndroidJavaClass player(kPlayerClass);
    AndroidJavaObject activity = player.GetStatic("currentActivity");
    activity.Call("moveTaskToBack", {nonRoot});
    return true;
  } catch (const AndroidJavaException&) {
    return false;
  }
}

}  // namespace orolume::platform
