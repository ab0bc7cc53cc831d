// libFuzzer target for scene data: any bytes are parsed as a scene file, built through the reflection
// registry, loaded as the current scene and run for a few frames (Awake, Start, physics and drawing data
// of whatever the data made). Nothing may crash, hang or trip a sanitizer; a bad file is an error.
//
//   scripts/fuzz.sh scene 600        (the seed corpus: the project's scenes and test scenes)
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"
#include "fuzz_runtime.h"

namespace {
std::string gInput;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tw::Runtime& rt = [&]() -> tw::Runtime& {
        tw::Runtime& r = fuzzing::SharedRuntime();
        r.world().scenes().Register("FuzzScene", [](tw::World& w, std::vector<tw::GameObject*>& roots,
                                                    std::string& error) {
            nlohmann::json doc;
            if (!tw::ParseJsonText(gInput, "fuzz.json", doc, error)) return false;
            return tw::BuildObjectsFromJson(w, doc, "fuzz.json", roots, error);
        });
        return r;
    }();
    gInput.assign(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (rt.world().scenes().LoadNow("FuzzScene", &error)) fuzzing::RunFrames(rt, 3);
    tw::Log::Clear();
    return 0;
}
