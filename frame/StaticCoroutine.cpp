/*
 * Lets static code run routines by lending it a component as host. Start and Stop both go through
 * Build, which keeps the host in one shared reference.
 */
#include "frame/StaticCoroutine.h"

#include "platform/core/log.h"

namespace orolume {

using namespace platform;

Ref<StaticCoroutine> StaticCoroutine::m_instance;

namespace {
constexpr const char* kHostName = "StaticCoroutine";
}

Coroutine StaticCoroutine::Start(Routine routine) {
  StaticCoroutine* host = Build();
  if (!host) return {};
  return host->StartCoroutine(std::move(routine));
}

void StaticCoroutine::Stop(const Coroutine& routine) {
  if (StaticCoroutine* host = Build()) host->StopCoroutine(routine);
}

// The reference is tested before each reuse, since a scene change may have taken the host; then
// the scene is searched, and a new object made last.
StaticCoroutine* StaticCoroutine::Build() {
  if (m_instance) return m_instance.get();
  m_instance = FindObjectOfType<StaticCoroutine>();
  if (m_instance) return m_instance.get();
  if (GameObject* object = GameObject::Create(kHostName)) {
    m_instance = object->AddComponent<StaticCoroutine>();
  }
  if (!m_instance) {
    Debug::LogError("Build did not generate a replacement instance. Method Failed!");
    return nullptr;
  }
  return m_instance.get();
}

}  // namespace orolume
