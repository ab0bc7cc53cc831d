/*
 * Maps paths to builder functions and runs a builder on demand: Find returns the root made
 * earlier, or builds one and keeps it for later calls. Files of a folder take the same route,
 * wrapped in builders that read them at lookup, so registering a folder parses nothing.
 * Registering a path again forgets its kept root, and the next Find uses the new builder.
 */
#include "engine/core/templates.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace tw {

void Templates::Register(std::string path, Builder builder) {
    // Must precede the next line, which moves path away.
    built_.erase(path);
    builders_[std::move(path)] = std::move(builder);
}

void Templates::RegisterFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    // Stepping with increment(ec) makes a read error end the walk quietly, where ++ would throw.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::filesystem::path rel = std::filesystem::relative(it->path(), folder, ec);
        // A file a/b.json below the folder gets the key "a/b", with forward slashes on every
        // platform.
        std::string key = rel.replace_extension().generic_string();
        std::filesystem::path file = it->path();
        Register(key, [this, key, file](World& w) -> GameObject* {
            std::string error;
            GameObject* root = BuildTemplateFile(w, file, error);
            if (root) {
                errors_.erase(key);
            } else {
                Log::Error(error);
                errors_[key] = error;
            }
            return root;
        });
    }
}

GameObject* Templates::Find(std::string_view path) {
    std::string key(path);
    if (auto it = built_.find(key); it != built_.end()) {
        if (Object::Resolve(it->second->id())) return it->second;
        built_.erase(it);
    }
    auto b = builders_.find(key);
    if (b == builders_.end()) return nullptr;
    GameObject* root = b->second(world_);
    // A failed build is not kept, so the next Find runs the builder again.
    if (!root) return nullptr;
    if (!root->isTemplate()) {
        Log::Error("Templates: the builder of \"" + key + "\" made a scene object, not a template");
        return nullptr;
    }
    built_[key] = root;
    return root;
}

bool Templates::Has(std::string_view path) const {
    return builders_.count(std::string(path)) > 0;
}

std::string Templates::BuildError(std::string_view path) const {
    auto it = errors_.find(std::string(path));
    return it == errors_.end() ? std::string() : it->second;
}

std::vector<std::string> Templates::Paths() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : builders_) out.push_back(k);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace tw
