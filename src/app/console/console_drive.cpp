// The console's `drive`: the driver bot (app/drive) plays levels in the console's own run. It passes
// when every run that counts came out as it must and fails otherwise, as an expect does.
#include "app/console/console_impl.h"
#include "app/drive/drive.h"
#include "level/route/route_templates.h"

namespace app::console {
using namespace tw;

Outcome Console::Impl::Drive(const Words& w) {
    // A bounded console (the fuzzer's) cannot give a whole level the frames it needs.
    if (options.maxFramesPerCommand > 0) return Error("drive is not available here");
    std::vector<std::string> words;
    for (std::size_t i = 1; i < w.size(); ++i) words.push_back(w[i].text);
    drive::DriveOptions d;
    std::string error;
    if (!drive::ParseDriveWords(words, game::route::kLevelCount, d, error)) return Error(error);
    return drive::Drive(rt, d, out) ? Outcome::Passed : Outcome::Failed;
}

}  // namespace app::console
