// `trackwright demo`: a look at the game without a window. The driver bot plays level 1 carefully with the
// passenger locomotive, as a new player would (objective, boarding, limits, the junction, the stop), and a
// line every 5 seconds of game time tells where it is, how fast it goes, the posted limit and the time
// left; the last line is how the run ended.
#include <iostream>

#include "app/cli/program.h"
#include "app/cli/session.h"
#include "app/drive/drive.h"
#include "app/drive/report.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"

namespace app::cli {
using namespace tw;
namespace {

constexpr float kReportEvery = 5.0f;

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
    std::cout << "demo: the driver bot plays level 1 carefully with train 0, headless (a line every "
              << kReportEvery << " s of game time)" << std::endl;
    drive::RunSpec spec;
    spec.level = 1;
    spec.train = 0;
    spec.plan.policy = drive::Policy::Careful;
    spec.seed = options.seed;
    float next = 0.0f;
    const drive::RunResult result = drive::PlayRun(*rt, spec, [&](const drive::Progress& p) {
        if (p.end || p.time < next) return;
        std::cout << "  " << drive::ProgressLine(p) << '\n';
        next += kReportEvery;
    });
    std::cout << "demo: " << drive::RunLine(result) << ", " << rt->world().clock().frameCount << " frames"
              << std::endl;
    rt->world().Quit();
    rt.reset();
    return 0;
}

}  // namespace app::cli
