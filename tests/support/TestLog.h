#pragma once
// Per-test log capture. Tests read Lines() to check what was logged; error lines count as
// unexpected unless the test calls ExpectErrors() (or reads them with TakeErrors()).
#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace TestLog {

void Begin();
void End();
// The capture of the running test.
Engine::LogCapture& Capture();
// Marks the error lines logged so far as expected and returns them.
std::vector<std::string> TakeErrors();
// Lets the rest of the test log errors freely.
void ExpectErrors();

} // namespace TestLog
