// Test entry point. Every test runs under a log capture: a line logged at error level that the
// test did not claim (ExpectedErrors) fails the test, so unexpected errors can't go unseen.
#include "tests/support/Harness.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class ErrorLineListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { TestLog::Begin(); }
    void OnTestEnd(const testing::TestInfo&) override {
        TestHarness::EndServices();
        TestLog::End();
    }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    testing::UnitTest::GetInstance()->listeners().Append(new ErrorLineListener);
    return RUN_ALL_TESTS();
}

namespace TestLog {
namespace {
std::unique_ptr<Engine::LogCapture> g_capture;
std::size_t g_claimed = 0;
bool g_expectAll = false;
} // namespace

void Begin() {
    g_capture = std::make_unique<Engine::LogCapture>();
    g_claimed = 0;
    g_expectAll = false;
}

void End() {
    if (!g_capture) {
        return;
    }
    if (!g_expectAll) {
        const auto& lines = g_capture->Lines();
        for (std::size_t i = g_claimed; i < lines.size(); ++i) {
            if (lines[i].Level == Engine::LogLevel::Error) {
                ADD_FAILURE() << "unexpected error line: " << lines[i].Text;
            }
        }
    }
    g_capture.reset();
}

Engine::LogCapture& Capture() {
    return *g_capture;
}

std::vector<std::string> TakeErrors() {
    std::vector<std::string> out;
    const auto& lines = g_capture->Lines();
    for (std::size_t i = g_claimed; i < lines.size(); ++i) {
        if (lines[i].Level == Engine::LogLevel::Error) {
            out.push_back(lines[i].Text);
        }
    }
    g_claimed = lines.size();
    return out;
}

void ExpectErrors() {
    g_expectAll = true;
}

} // namespace TestLog
