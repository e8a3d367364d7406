#pragma once
// PNG screenshots of the current framebuffer.
#include "engine/core/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine::Render {

class GlRenderer;

// Writes RGBA rows given bottom row first (as GL reads them) as a top-down PNG.
Result<void> WritePng(const std::string& path, int width, int height,
                      std::span<const std::uint8_t> rgbaBottomUp);

// Reads the framebuffer and writes it; `scratch` is reused between calls.
Result<void> SaveScreenshot(const GlRenderer& renderer, int width, int height, const std::string& path,
                            std::vector<std::uint8_t>& scratch);

} // namespace Engine::Render
