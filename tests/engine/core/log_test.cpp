#include <gtest/gtest.h>

#include "engine/core/log.h"

TEST(Log, CountsLinesContainingText) {
    tw::Log::SetEcho(false);
    tw::Log::Clear();
    tw::Log::Info("Upgrade Levels Index Step is 2");
    tw::Log::Error("index out of range : 3");
    EXPECT_EQ(tw::Log::CountContaining("Step is"), 1u);
    EXPECT_EQ(tw::Log::CountContaining(" : "), 1u);
    EXPECT_EQ(tw::Log::Lines().back().level, tw::LogLevel::Error);
}
