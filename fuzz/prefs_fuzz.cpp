// libFuzzer target for opening a damaged preference store: the input becomes the store's file (the part
// after a line "--wal--", if any, its WAL), the store opens it, reads, writes and reopens. Nothing may
// crash, hang or trip a sanitizer, and a value whose set returned must read back after the reopen.
//
//   scripts/fuzz.sh prefs 600        (the seed corpus: stores written by the game itself)
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = [] {
        tw::Log::SetEcho(false);
        fs::path d = fs::temp_directory_path() / ("trackwright-prefs-fuzz-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.sqlite3";
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find("\n--wal--\n");
    std::ofstream(file, std::ios::binary) << input.substr(0, split);
    if (split != std::string_view::npos)
        std::ofstream(file.string() + "-wal", std::ios::binary) << input.substr(split + 9);
    bool saved = false;
    {
        tw::SqlitePrefsStore p(file);
        (void)p.GetInt("unlockLevel", 1);
        (void)p.GetFloat("speedLimit", 30.0f);
        (void)p.GetString("Selected_Train");
        p.SetInt("kTotalCoins", 123);
        p.SetString("fuzz", "value");
        p.Flush();
        saved = p.SaveProblem().empty();
    }
    {
        tw::SqlitePrefsStore p(file);
        // A change the store said it saved is there.
        if (saved && p.GetInt("kTotalCoins") != 123) __builtin_trap();
    }
    tw::Log::Clear();
    return 0;
}
