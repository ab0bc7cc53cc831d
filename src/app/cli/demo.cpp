// `trackwright demo`: a look at the engine without a window. Loads "MotionTestbed" (or else the first
// registered scene that loads), simulates 30 seconds on the virtual clock and prints what it sees every 5
// seconds.
#include <cmath>
#include <iostream>
#include <map>

#include "app/cli/program.h"
#include "app/cli/session.h"
#include "app/console/value_format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"

namespace app::cli {
using namespace tw;
namespace {

constexpr double kDemoSeconds = 30.0;
constexpr double kReportEvery = 5.0;

struct Census {
    std::size_t objects = 0;
    std::size_t active = 0;
    std::size_t components = 0;
    std::map<std::string, std::size_t> tags;
};

Census Count(World& world) {
    Census c;
    for (GameObject* g : world.AllObjects()) {
        ++c.objects;
        if (g->activeInHierarchy()) ++c.active;
        c.components += g->components().size();
        if (!g->tag().empty() && g->activeInHierarchy()) ++c.tags[g->tag()];
    }
    return c;
}

void Report(World& world, double t, std::size_t& logSeen) {
    Census c = Count(world);
    std::cout << "t=" << console::FormatDouble(t) << "s: " << c.active << " of " << c.objects
              << " objects active, " << c.components << " components";
    for (const auto& [tag, n] : c.tags) std::cout << ", " << n << " @" << tag;
    std::cout << '\n';
    if (GameObject* player = world.FindWithTag("Player"))
        std::cout << "  @Player at " << console::FormatValue(player->transform()->position(), nullptr)
                  << '\n';
    const auto& lines = Log::Lines();
    std::size_t shown = 0;
    for (; logSeen < lines.size(); ++logSeen)
        if (shown++ < 5) std::cout << "  log: " << lines[logSeen].text << '\n';
    if (shown > 5) std::cout << "  log: ... " << (shown - 5) << " more lines\n";
}

}  // namespace

int RunDemo(int argc, char** argv, int first) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, first, options, error)) {
        std::cerr << "trackwright demo: " << error << '\n';
        return 2;
    }
    if (options.help) {
        std::cout << UsageText(false);
        return 0;
    }
    Log::SetEcho(options.verbose);
    TempDir temp;
    std::filesystem::path dataDir = options.dataDir ? *options.dataDir : temp.path() / "demo";
    std::unique_ptr<Runtime> rt = BootRuntime(options, dataDir, error);
    if (!rt) {
        std::cout << "demo: " << error << '\n';
        return 0;
    }
    World& world = rt->world();
    std::vector<std::string> names = world.scenes().Names();
    if (names.empty()) {
        std::cout << "demo: no scene is registered, nothing to show\n";
        world.Quit();
        return 0;
    }
    // "MotionTestbed" first, then the others in registration order, until one loads.
    std::vector<std::string> order;
    if (world.scenes().Has("MotionTestbed")) order.push_back("MotionTestbed");
    for (const std::string& n : names)
        if (n != "MotionTestbed") order.push_back(n);
    std::string scene;
    for (const std::string& candidate : order) {
        std::string why;
        if (world.scenes().LoadNow(candidate, &why)) {
            scene = candidate;
            break;
        }
        std::cout << "demo: " << why << '\n';
    }
    if (scene.empty()) {
        std::cout << "demo: no scene could be loaded\n";
        world.Quit();
        return 0;
    }
    Census start = Count(world);
    std::cout << "demo: scene " << scene << ", " << start.objects << " objects, " << start.components
              << " components, " << names.size() << " scenes registered\n";
    std::size_t logSeen = 0;
    const auto framesPerReport = std::int64_t(std::llround(kReportEvery * options.frameRate));
    const auto reports = int(kDemoSeconds / kReportEvery);
    for (int r = 1; r <= reports; ++r) {
        for (std::int64_t f = 0; f < framesPerReport; ++f) rt->Frame();
        Report(world, r * kReportEvery, logSeen);
    }
    std::cout << "demo: " << console::FormatDouble(kDemoSeconds) << " s simulated in "
              << world.clock().frameCount << " frames, scene now \"" << world.scenes().activeName() << "\"\n";
    world.Quit();
    rt.reset();
    return 0;
}

}  // namespace app::cli
