// Engine state the console reads and writes without naming an object: `time.timeScale`, `scene.name`,
// `render.fog`, `quality.level`, `audio.volume`...
//
// The table is open: any code linked into the program registers further values by name, typically from
// a static initialiser or a boot hook. A later registration of a name replaces the earlier one. The
// console registers its built-in values (time, scene, render, quality, audio) on first use of the table,
// each only when nothing registered that name before.
//
//   app::console::RegisterEngineValue("audio.volume", [] { return tw::AudioListener::volume(); },
//                                    [](float v) { tw::AudioListener::SetVolume(v); });
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/value.h"

namespace app::console {

struct EngineValue {
    const tw::TypeDesc* type = nullptr;  // how the value prints, parses and compares
    std::function<tw::Value()> get;
    std::function<bool(const tw::Value&)> set;  // empty: read-only; false: the value was refused
};

// Registers (or replaces) the value under `name`. Main thread only.
void RegisterEngineValue(std::string name, EngineValue value);

// Builds an entry from a typed getter (int, float, double, bool, std::string, glm vectors, enums...)
// and, when given, a setter taking the same type (returning void, or false to refuse the value).
template <class Get, class Set = std::nullptr_t>
EngineValue MakeEngineValue(Get getter, Set setter = nullptr) {
    using T = std::remove_cvref_t<std::invoke_result_t<Get>>;
    EngineValue v;
    v.type = &tw::TypeOf<T>();
    v.get = [getter]() -> tw::Value {
        T x = getter();
        return tw::TypeOf<T>().get(&x);
    };
    if constexpr (!std::is_null_pointer_v<Set>) {
        v.set = [setter](const tw::Value& in) -> bool {
            T x{};
            if (!tw::TypeOf<T>().set(&x, in)) return false;
            if constexpr (std::is_same_v<std::invoke_result_t<Set, T>, bool>) {
                return setter(x);
            } else {
                setter(x);
                return true;
            }
        };
    }
    return v;
}

// Typed form of RegisterEngineValue: see MakeEngineValue.
template <class Get, class Set = std::nullptr_t>
void RegisterEngineValue(std::string name, Get getter, Set setter = nullptr) {
    RegisterEngineValue(std::move(name), MakeEngineValue(getter, setter));
}

// The value registered under `name`; nullptr when none is.
const EngineValue* FindEngineValue(std::string_view name);
// Every registered name, sorted.
std::vector<std::string> EngineValueNames();

}  // namespace app::console
