// libFuzzer target for template (prefab) data: any bytes are parsed as a template file, built, copied
// into the scene twice (as a level copies its trains) and run for a few frames; then everything goes.
//
//   scripts/fuzz.sh template 600     (the seed corpus: the project's prefabs and scene objects)
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene_loader.h"
#include "fuzz_runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tw::Runtime& rt = fuzzing::SharedRuntime();
    tw::World& world = rt.world();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json doc;
    std::string error;
    if (!tw::ParseJsonText(text, "fuzz.json", doc, error)) return 0;
    tw::GameObject* root = tw::BuildTemplateFromJson(world, doc, "fuzz.json", error);
    if (!root) return 0;
    tw::GameObject* a = world.Instantiate(*root);
    tw::GameObject* b = world.Instantiate(*root, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    fuzzing::RunFrames(rt, 2);
    for (tw::GameObject* g : {a, b})
        if (g && tw::Object::Resolve(g->id())) world.DestroyImmediate(g);
    world.DestroyImmediate(root);
    fuzzing::RunFrames(rt, 1);
    return 0;
}
