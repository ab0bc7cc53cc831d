// libFuzzer target for saved layouts: every input is stored as a layout file and read back through every
// reader of the track builder — the string-list reader, the decoder, the loader into an editor grid and the
// picture drawer — and its first two bytes serve as markers for getValueBetweenChar on the rest. Nothing may
// crash, hang or trip a sanitizer; getValueBetweenChar may only refuse with std::invalid_argument, and what
// it returns must lie inside the input.
//
//   CXX=clang++ cmake -B build/fuzz -DTRACKWRIGHT_FUZZ=ON -DTRACKWRIGHT_TESTS=OFF -DTRACKWRIGHT_DESKTOP=OFF
//       -DTRACKWRIGHT_BENCH=OFF     (one command)
//   cmake --build build/fuzz --target layout_fuzz
//   build/fuzz/fuzz/layout_fuzz fuzz/corpus/layout -max_total_time=120
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/paths.h"
#include "engine/runtime/runtime.h"
#include "trackbuilder/common_static_data.h"
#include "trackbuilder/created_roads_api.h"
#include "trackbuilder/grid_thumbnail.h"

namespace {

using namespace Vantor::Trackwright;

struct Harness {
    Harness() {
        dir = std::filesystem::temp_directory_path() / ("layout_fuzz_" + std::to_string(::getpid()));
        tw::SetDataDirOverride(dir);
        rt = std::make_unique<tw::Runtime>(tw::RuntimeOptions{.persistentPrefs = false});
        rt->Boot();
        tw::Log::SetEcho(false);
        std::string error;
        if (!rt->world().scenes().LoadNow("createTrackScenePlayMode", &error)) std::abort();
        rt->world().Advance(0.05);
        for (tw::GameObject* g : rt->world().AllObjects())
            if (g->CompareTag("trackPartImageContainer")) palette.push_back(g);
    }
    std::filesystem::path dir;
    std::unique_ptr<tw::Runtime> rt;
    std::vector<tw::GameObject*> palette;
};

Harness& H() {
    static Harness h;
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& h = H();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream(tw::TracksDir() / "RailAndRoad_fuzz", std::ios::binary) << bytes;
        std::ofstream(tw::TracksDir() / "trackData_fuzz", std::ios::binary) << bytes;
    }
    const std::vector<std::string> lines = CommonStaticData::getStringList("RailAndRoad_fuzz");
    (void)CreatedRoadsAPI::getCompleteListOfTrackParts("fuzz",
                                                       CreatedRoadsAPI::TrackTypeAPI::RedAndYellowRaceTrack);
    CreatedRoadsAPI::createTrackImagesFromFile("RailAndRoad_fuzz", h.palette, "base", false, '\0', false,
                                               CreatedRoadsAPI::TrackTypeAPI::RailAndRoad);
    (void)DrawLayoutPicture(lines, 2);
    if (size >= 2) {
        const std::string rest = bytes.substr(2);
        try {
            const std::string got = CommonStaticData::getValueBetweenChar(bytes[0], bytes[1], rest);
            if (got.size() > rest.size() || rest.find(got) == std::string::npos) std::abort();
        } catch (const std::invalid_argument&) {
        }
    }
    tw::Log::Clear();
    return 0;
}
