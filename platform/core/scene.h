#pragma once
// Scenes: a registry from scene name to the builder that makes its objects,
// single loads that replace every loaded scene, and additive loads whose
// completion is polled.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orolume::platform {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneManager;
  friend class Transform;
  std::string name_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

// The handle of an additive load. `isDone` turns true at the end of the frame
// in which the scene's objects were made.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0.0f;
};

class SceneManager {
 public:
  // Builds the scene's objects with GameObject::Create; objects made without a
  // parent become the scene's roots.
  using Builder = std::function<void(Scene&)>;

  static void Register(std::string name, Builder builder);
  static bool IsRegistered(std::string_view name);

  // Replaces every loaded scene at the end of this frame.
  static void LoadScene(std::string_view name);
  // Starts a load that completes after the host's latency in frames. Returns
  // none when no scene has that name.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Additive);

  static Scene* GetActiveScene();
  static Scene* GetSceneByName(std::string_view name);
  static int sceneCount();
  static Scene* GetSceneAt(int index);

 private:
  friend class Engine;
  static const Builder* Find(std::string_view name);
};

}  // namespace orolume::platform
