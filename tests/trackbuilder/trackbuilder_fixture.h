// A headless runtime with a fresh store directory, the track builder's scenes and helpers to read files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/paths.h"
#include "engine/runtime/runtime.h"
#include "trackbuilder/common_static_data.h"
#include "trackbuilder/created_roads_api.h"

namespace tbtest {

using namespace Vantor::Trackwright;
using tw::GameObject;

// The constructor body needs its order: the directory is emptied and set as the override before
// Boot, so the runtime starts against a fresh store. Teardown mirrors it, since the destructor
// body drops the override and deletes the directory while rt still exists, and the members are
// destroyed after that.
class TrackBuilderTest : public ::testing::Test {
protected:
    TrackBuilderTest() : rt(tw::RuntimeOptions{.persistentPrefs = false}) {
        dir = std::filesystem::temp_directory_path() /
              ("tb_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The path depends only on the seed and the test name, so a rerun with the same seed lands
        // on the same directory and has to clear what was left there.
        std::filesystem::remove_all(dir);
        tw::SetDataDirOverride(dir);
        rt.Boot();
        tw::Log::SetEcho(std::getenv("TB_TEST_ECHO") != nullptr);
        tw::Log::Clear();
    }
    ~TrackBuilderTest() override {
        tw::SetDataDirOverride({});
        // The error_code overload reports a failed delete without throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    tw::World& world() { return rt.world(); }
    std::filesystem::path Store() const { return tw::TracksDir(); }

    // A missing file reads as an empty string, just like an empty one, so use Exists to tell them
    // apart.
    std::string Bytes(const std::string& name) const {
        std::ifstream in(Store() / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Store() / name, std::ios::binary) << bytes;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Store() / name); }

    // Loads a scene and runs a few frames so that every Start has run.
    void Load(const std::string& scene) {
        std::string error;
        // A failed ASSERT returns from Load only; the calling test carries on.
        ASSERT_TRUE(world().scenes().LoadNow(scene, &error)) << error;
        world().Advance(0.1);
    }
    GameObject* Find(const std::string& path) {
        GameObject* g = world().Find(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }

    std::filesystem::path dir;
    tw::Runtime rt;
};

}  // namespace tbtest
