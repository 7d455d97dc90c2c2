#pragma once
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace orolume {

// The hidden host on which static code runs its routines. It belongs to the
// scene that was active when it was built, so a scene change takes it and its
// pending routines away; the next use builds a new one.
class StaticCoroutine : public platform::Component {
 public:
  static platform::Ref<StaticCoroutine> m_instance;

  static platform::Coroutine Start(platform::Routine routine);
  static void Stop(const platform::Coroutine& routine);
  // The current host, found or made on demand; none when it cannot be made.
  static StaticCoroutine* Build();
};

}  // namespace orolume
