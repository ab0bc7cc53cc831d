// Built-in templates (prefabs) looked up by path, such as "RoadAndTrainPrefabs/" + part name.
//
// A template is an object tree kept outside the scene: never awoken, never found by scene lookups,
// surviving scene loads; Instantiate copies it into the scene. Templates come from data files
// (assets/prefabs/<path>.json) or from builder functions in code, and are made on first lookup.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw {

class GameObject;
class World;

class Templates {
public:
    explicit Templates(World& world) : world_(world) {}
    using Builder = std::function<GameObject*(World&)>;  // returns a template root (CreateTemplateObject)

    void Register(std::string path, Builder builder);
    // Every *.json below `folder`, by its relative path without the extension.
    void RegisterFolder(const std::filesystem::path& folder);
    // The template at `path`, built on first use; nullptr (and one logged line) when unknown or broken.
    GameObject* Find(std::string_view path);
    bool Has(std::string_view path) const;
    // Why the last build of `path` from a data file failed (the file's error); empty when it did not.
    std::string BuildError(std::string_view path) const;
    std::vector<std::string> Paths() const;

private:
    World& world_;
    std::unordered_map<std::string, Builder> builders_;
    std::unordered_map<std::string, GameObject*> built_;
    std::unordered_map<std::string, std::string> errors_;
};

}  // namespace tw
