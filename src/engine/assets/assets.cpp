/*
 * Holds the registry's two shared tables, from type and path to entry and from asset address to
 * path, and the lookups that need no template.
 */
#include "engine/assets/assets.h"

#include <algorithm>

namespace tw {

// The type name is part of the key, so a mesh and a texture may share a path.
std::string Assets::Key(std::type_index type, std::string_view path) {
    return std::string(type.name()) + '\n' + std::string(path);
}

std::unordered_map<std::string, Assets::Entry>& Assets::Table() {
    // Created on the first call, so registration during static initialisation finds it ready.
    static std::unordered_map<std::string, Entry> table;
    return table;
}

std::unordered_map<const void*, std::string>& Assets::Names() {
    static std::unordered_map<const void*, std::string> names;
    return names;
}

std::string Assets::PathOf(const void* asset) {
    auto it = Names().find(asset);
    return it == Names().end() ? std::string() : it->second;
}

std::vector<std::string> Assets::PathsOf(std::type_index type) {
    std::string prefix = std::string(type.name()) + '\n';
    std::vector<std::string> out;
    for (const auto& [key, entry] : Table())
        if (key.compare(0, prefix.size(), prefix) == 0) out.push_back(key.substr(prefix.size()));
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace tw
