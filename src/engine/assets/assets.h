// Built-in assets by path: meshes, textures, sprites, sounds — registered from the content folder and from
// generators in code, made on first use and shared afterwards ("RailAndRoadImages/" + part name,
// "Sounds/horn", "Meshes/Cube"...). Templates (prefabs) are kept by the World's Templates instead.
//
// Asset handles in component fields (MeshRef, TextureRef, SpriteRef, ClipRef) are written in scene data as
// their path and printed back as it.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/core/reflection.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace tw {

class Assets {
public:
    // A generator for `path`, run on the first Get; it returns nullptr when it cannot make the asset.
    // `T` may be given with or without const: assets are stored as shared_ptr<const T>.
    template <class T>
    static void Register(std::string path, std::function<std::shared_ptr<T>()> make) {
        using C = const std::remove_const_t<T>;
        Entry& e = Table()[Key(typeid(T), path)];
        e.make = [make] { return std::any(std::shared_ptr<C>(make())); };
        e.made = false;
    }
    // Registers an existing asset.
    template <class T>
    static void Put(std::string path, std::shared_ptr<T> asset) {
        using C = const std::remove_const_t<T>;
        Entry& e = Table()[Key(typeid(T), path)];
        e.value = std::shared_ptr<C>(asset);
        e.made = true;
        if (asset) Names()[asset.get()] = path;
    }
    // The asset at `path`, or nullptr when none is registered (or it could not be made).
    template <class T>
    static std::shared_ptr<T> Get(std::string_view path) {
        using C = const std::remove_const_t<T>;
        auto it = Table().find(Key(typeid(T), path));
        if (it == Table().end()) return nullptr;
        Entry& e = it->second;
        if (!e.made) {
            e.made = true;
            e.value = e.make();
            if (auto p = std::any_cast<std::shared_ptr<C>>(&e.value); p && *p)
                Names()[p->get()] = std::string(path);
        }
        auto p = std::any_cast<std::shared_ptr<C>>(&e.value);
        if (!p) return nullptr;
        return std::const_pointer_cast<T>(*p);
    }
    template <class T>
    static bool Has(std::string_view path) {
        return Table().count(Key(typeid(T), path)) > 0;
    }
    // The path an asset was registered under, or empty for one made elsewhere.
    static std::string PathOf(const void* asset);
    // Every registered path of the type, sorted.
    template <class T>
    static std::vector<std::string> Paths() {
        return PathsOf(typeid(T));
    }

private:
    struct Entry {
        std::function<std::any()> make;
        std::any value;
        bool made = false;
    };
    static std::string Key(std::type_index type, std::string_view path);
    static std::unordered_map<std::string, Entry>& Table();
    static std::unordered_map<const void*, std::string>& Names();
    static std::vector<std::string> PathsOf(std::type_index type);
};

namespace detail {
template <class Ptr>
TypeDesc AssetDesc(const char* name) {
    using T = typename Ptr::element_type;
    TypeDesc d;
    d.kind = Kind::Asset;
    d.name = name;
    d.get = [](const void* p) -> Value {
        const Ptr& a = *static_cast<const Ptr*>(p);
        if (!a) return Value{};
        std::string path = Assets::PathOf(a.get());
        return path.empty() ? Value(std::string("(unnamed)")) : Value(path);
    };
    d.set = [](void* p, const Value& v) -> bool {
        Ptr& a = *static_cast<Ptr*>(p);
        if (std::holds_alternative<std::monostate>(v)) return a = nullptr, true;
        auto s = std::get_if<std::string>(&v);
        if (!s) {
            if (auto any = std::get_if<std::any>(&v))
                if (auto q = std::any_cast<Ptr>(any)) return a = *q, true;
            return false;
        }
        auto found = Assets::Get<T>(*s);
        if (!found) return false;
        a = found;
        return true;
    };
    return d;
}
}  // namespace detail

template <>
struct TypeTraits<MeshRef> {
    static TypeDesc Make() { return detail::AssetDesc<MeshRef>("Mesh"); }
};
template <>
struct TypeTraits<TextureRef> {
    static TypeDesc Make() { return detail::AssetDesc<TextureRef>("Texture"); }
};
template <>
struct TypeTraits<SpriteRef> {
    static TypeDesc Make() { return detail::AssetDesc<SpriteRef>("Sprite"); }
};
template <>
struct TypeTraits<ClipRef> {
    static TypeDesc Make() { return detail::AssetDesc<ClipRef>("AudioClip"); }
};

}  // namespace tw
