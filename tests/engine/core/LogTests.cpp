/*
 * Checks that log lines reach captures and a file, and that a caught engine error keeps its
 * message and the stack of the function that threw it.
 */
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "tests/support/TempPath.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

TEST(Log, CaptureSeesLevelsAndNestedCapturesBothReceive) {
    Engine::LogCapture outer;
    {
        Engine::LogCapture inner;
        Engine::Log::Info("one {}", 1);
        Engine::Log::Warning("two");
        EXPECT_EQ(inner.Count(Engine::LogLevel::Info), 1);
        EXPECT_TRUE(inner.Contains(Engine::LogLevel::Warning, "two"));
    }
    Engine::Log::Info("three");
    // The outer capture holds all three lines, including the two logged while the inner one was
    // alive.
    EXPECT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Lines()[0].Text, "one 1");
}

TEST(Log, FileSinkWritesLines) {
    const auto path = Testing::ProcessTempPath("sh_log_test.txt");
    // A file left by an earlier run could satisfy the searches below; removing one that doesn't
    // exist is no error.
    std::filesystem::remove(path);
    ASSERT_TRUE(Engine::Log::SetFile(path.string()));
    Engine::Log::Warning("to the file");
    Engine::Log::SetFile("");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("to the file"), std::string::npos);
    EXPECT_NE(text.str().find("warning"), std::string::npos);
    std::filesystem::remove(path);
}

// External linkage, so the symbol shows in the trace.
[[gnu::noinline]] void ThrowFromHere();
// Kept out of line so that it has a stack frame of its own to find.
void ThrowFromHere() {
    throw Engine::Error("deep failure");
}

TEST(Error, CarriesTheThrowersStack) {
    try {
        ThrowFromHere();
        FAIL();
    } catch (...) {
        // Must be called inside the handler, while the exception is still current.
        const Engine::CaughtError e = Engine::DescribeCurrentException();
        EXPECT_EQ(e.Message, "deep failure");
        EXPECT_NE(e.Stack.find("ThrowFromHere"), std::string::npos) << e.Stack;
    }
}
