// Lookup of the one instance of an app-wide service component (sound, fade).
// T names itself with `static constexpr const char* kTypeName`.
#pragma once

#include <string>

#include "platform/Engine.h"

template <class T>
class SceneSingleton {
public:
    // The registered instance, searched in the loaded scenes; logs "<T>is nothing" when none.
    static T* Instance(Engine& e) {
        T* found = e.findComponent<T>();
        if (!found) e.log().line(std::string(T::kTypeName) + "is nothing");
        return found;
    }
};
