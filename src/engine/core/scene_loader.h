// Scene and template data: object trees described in JSON and built through the reflection registry.
//
//   { "name": "MotionTestbed",
//     "objects": [
//       { "name": "Main Camera", "tag": "MainCamera", "active": true,
//         "position": [0, 5, -10], "rotation": [10, 0, 0], "scale": [1, 1, 1],
//         "components": [ { "type": "Camera", "enabled": true, "fieldOfView": 60 } ],
//         "children": [ ... ] },
//       { "prefab": "RoadAndTrainPrefabs/Straight_0", "name": "railBlock_3", "position": [10, 0, 0],
//         "components": [ { "type": "pathNodes", "isRailStation": true } ] } ] }
//
// A field whose name the entry uses itself ("type", "enabled") goes in a "fields" object:
//   { "type": "Light", "fields": { "type": "Point" }, "range": 12 }
// A template file holds one object (the template root) at its top level. "rotation" is Euler degrees.
// Component fields are set by their code names; references are paths inside the same file from its
// top level ("/Train/Locomotive"), the component being the first of the field's type on that object.
// A "prefab" entry copies a registered template (keeping its name unless one is given) and applies the
// entry's settings on top: its components update the first component of the same type or are added.
// Any unknown type, field, value or path fails the whole load with "file: /object/path: Type.field: reason".
// Limits that keep any file from crashing the loader: JSON nests at most kMaxJsonDepth levels, objects
// (through "children") at most kMaxObjectDepth; whole numbers must fit their field (never wrapped), other
// numbers must be finite and fit a float; positions, scales and rotations keep to engine/core/pose_limits.h;
// anything after the document is refused.
#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class GameObject;
class World;

// Builds the objects of a scene document as template roots. On failure nothing is left behind.
bool BuildObjectsFromJson(World& world, const nlohmann::json& doc, const std::string& fileName,
                          std::vector<GameObject*>& roots, std::string& error);
bool BuildSceneFile(World& world, const std::filesystem::path& file, std::vector<GameObject*>& roots,
                    std::string& error);
// A template file: one object tree, returned as a template root; nullptr with `error` on failure.
GameObject* BuildTemplateFile(World& world, const std::filesystem::path& file, std::string& error);
GameObject* BuildTemplateFromJson(World& world, const nlohmann::json& doc, const std::string& fileName,
                                  std::string& error);

inline constexpr int kMaxJsonDepth = 256;
inline constexpr int kMaxObjectDepth = 100;

// Reads JSON text with a clear error on malformed input (also nesting beyond kMaxJsonDepth and trailing
// content). Settings and other data files read through these too.
bool ParseJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
bool ParseJsonText(std::string_view text, const std::string& fileName, nlohmann::json& out,
                   std::string& error);

}  // namespace tw
