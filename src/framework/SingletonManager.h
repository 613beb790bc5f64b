// Scene singletons: the one Base, mc, UI and MainCamera of the loaded scene, found on first use
// and found again after every scene load (the cache is a handle, empty once its object dies).
#pragma once

#include "platform/component.h"
#include "platform/scene.h"

namespace rf {

template <class T>
class SingletonManager : public Behaviour {
  public:
    // The scene's instance of T: the first active component of that type; null when the scene
    // holds none. Callers that may run without the component (tests, a headless tool) check it.
    static T* Instance() {
        if (T* cached = s_instance.get()) return cached;
        Scene* scene = Scene::current();
        if (!scene) return nullptr;
        ++s_searches;
        s_instance = Handle<T>(scene->findObjectOfType<T>());
        return s_instance.get();
    }
    static int searchCount() { return s_searches; }

  protected:
    inline static Handle<T> s_instance;
    inline static int s_searches = 0;
};

}  // namespace rf
