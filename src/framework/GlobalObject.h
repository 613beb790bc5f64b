// Global objects: managers that outlive scene loads. The first request builds the object from the
// packaged template named after the type and keeps it under the persistent "GameManagers" holder.
#pragma once

#include "framework/Debug.h"
#include "platform/component.h"
#include "platform/scene.h"
#include "platform/templates.h"

namespace rf {

template <class T>
class GlobalObject : public Behaviour {
  public:
    static T* GetInstance() {
        if (T* cached = s_instance.get()) return cached;
        Scene* scene = Scene::current();
        const std::string name = typeNameOf<T>();
        Template t = Templates::find(name);
        if (!scene || !t) {
            Debug::LogError("[GlobalObject] no template for " + name);
            return nullptr;
        }
        GameObject* holder = scene->find("GameManagers");
        if (!holder) {
            holder = scene->createObject("GameManagers");
            holder->setDontDestroyOnLoad(true);
        }
        GameObject* copy = scene->instantiate(t, &holder->transform());
        T* component = copy ? copy->getComponent<T>() : nullptr;
        if (!component) {
            Debug::LogError("[GlobalObject] template " + name + " carries no " + name);
            if (copy) scene->destroyImmediate(copy);
            return nullptr;
        }
        s_instance = Handle<T>(component);
        return component;
    }

  protected:
    inline static Handle<T> s_instance;
};

}  // namespace rf
