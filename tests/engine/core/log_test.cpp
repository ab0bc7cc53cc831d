/*
 * Checks the log's text search and its limit on stored lines; the log is shared static state, so
 * each test clears it before writing.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

TEST(Log, CountsLinesContainingText) {
    tw::Log::SetEcho(false);
    tw::Log::Clear();
    tw::Log::Info("Upgrade Levels Index Step is 2");
    tw::Log::Error("index out of range : 3");
    EXPECT_EQ(tw::Log::CountContaining("Step is"), 1u);
    EXPECT_EQ(tw::Log::CountContaining(" : "), 1u);
    EXPECT_EQ(tw::Log::Lines().back().level, tw::LogLevel::Error);
}

TEST(Log, KeepsABoundedNumberOfLinesInMemoryAndTheNewestAlways) {
    tw::Log::SetEcho(false);
    tw::Log::Clear();
    // Writes one line more than the limit, which forces the oldest out. Only the first line
    // contains "step 0", as "step 10" and the like do not.
    for (std::size_t i = 0; i <= tw::Log::kMaxLines; ++i) tw::Log::Warning("step " + std::to_string(i));
    EXPECT_LE(tw::Log::Lines().size(), tw::Log::kMaxLines);
    EXPECT_EQ(tw::Log::Lines().back().text, "step " + std::to_string(tw::Log::kMaxLines));
    EXPECT_EQ(tw::Log::CountContaining("step 0"), 0u) << "the oldest lines went first";
    tw::Log::Clear();
}
