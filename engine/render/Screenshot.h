#pragma once
// Frames read back from the current GL context, and PNG screenshots of them.
#include "engine/core/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine::Render {

// Reads the current framebuffer as RGBA rows, bottom row first, into `pixels` (resized, capacity
// kept). Needs a current GL context.
void ReadFramebuffer(int width, int height, std::vector<std::uint8_t>& pixels);

// Writes RGBA rows given bottom row first (as GL reads them) as a top-down PNG.
Result<void> WritePng(const std::string& path, int width, int height,
                      std::span<const std::uint8_t> rgbaBottomUp);

// Reads the current framebuffer and writes it; `scratch` is reused between calls.
Result<void> SaveScreenshot(int width, int height, const std::string& path,
                            std::vector<std::uint8_t>& scratch);

} // namespace Engine::Render
