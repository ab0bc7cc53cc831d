// libFuzzer target for console lines: every input goes through the line parser (whose words must read
// back through QuoteWord unchanged) and then, line by line, through a console driving a booted runtime
// with the console's test scene loaded. Nothing may crash, hang or trip a sanitizer on any input.
//
//   CXX=clang++ cmake -B build/fuzz -DTRACKWRIGHT_FUZZ=ON -DTRACKWRIGHT_TESTS=OFF -DTRACKWRIGHT_DESKTOP=OFF \
//       -DTRACKWRIGHT_BENCH=OFF -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address   (instruments the
//       libraries too)
//   cmake --build build/fuzz --target console_fuzz
//   build/fuzz/fuzz/console_fuzz fuzz/corpus/console -max_total_time=120
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "app/console/console.h"
#include "app/console/line_parser.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

namespace {

constexpr int kReloadEvery = 64;
constexpr std::size_t kMaxLines = 8;

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

struct Harness {
    NullBuffer sink;
    std::ostream out{&sink};
    std::unique_ptr<tw::Runtime> rt;
    std::unique_ptr<app::console::Console> console;
    int runs = 0;

    Harness() {
        tw::Log::SetEcho(false);
        std::filesystem::path data = std::filesystem::temp_directory_path() / "trackwright-fuzz";
        std::filesystem::create_directories(data);
        tw::RuntimeOptions o;
        o.dataDir = data;
        o.persistentPrefs = false;
        rt = std::make_unique<tw::Runtime>(o);
        rt->Boot();
        std::string error;
        const std::filesystem::path assets =
            std::filesystem::path(TRACKWRIGHT_SOURCE_ASSETS).parent_path() / "tests" / "scenarios" / "assets";
        if (!app::console::RegisterAssetsFolder(rt->world(), assets, error)) std::abort();
        app::console::ConsoleOptions co;
        co.maxFramesPerCommand = 8;
        co.allowFiles = false;
        console = std::make_unique<app::console::Console>(*rt, out, co);
        Reset();
    }

    // A known scene again, and a log that does not grow without bound.
    void Reset() {
        tw::Log::Clear();
        console->Execute("load ConsoleTestbed", 0);
        console->Execute("set time.timeScale 1", 0);
        console->Execute("framerate 60", 0);
    }
};

void CheckParser(std::string_view text) {
    std::vector<app::console::Word> words, back;
    std::string error;
    app::console::ParseLine(text, words, error);
    for (const app::console::Word& w : words) {
        if (!app::console::ParseLine(app::console::QuoteWord(w.text), back, error) || back.size() != 1 ||
            back[0].text != w.text)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness* harness = new Harness();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckParser(input);

    std::size_t start = 0;
    for (std::size_t n = 0; n < kMaxLines && start <= input.size(); ++n) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        harness->console->Execute(input.substr(start, end - start), int(n + 1));
        start = end + 1;
    }
    if (++harness->runs % kReloadEvery == 0) harness->Reset();
    return 0;
}
