/*
 * Copies the framebuffer into a byte vector and encodes it as a PNG, turning GL's bottom-up rows
 * over on the way out.
 */
#include "engine/render/Screenshot.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <fmt/core.h>
#include <stb_image_write.h>

namespace Engine::Render {

void ReadFramebuffer(int width, int height, std::vector<std::uint8_t>& pixels) {
    // Negative sizes count as zero, so a bad size gives an empty vector and no GL read.
    pixels.resize(static_cast<std::size_t>(std::max(width, 0)) *
                  static_cast<std::size_t>(std::max(height, 0)) * 4);
    if (pixels.empty()) {
        return;
    }
    // Rows without padding match the stride of width * 4 that WritePng assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

Result<void> WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        return Result<void>::Failure(
            fmt::format("screenshot '{}': no image of {}x{} to write", path, width, height));
    }
    // For a 2x3 image the stride is 8: writing starts at byte 16 and goes on with the rows at 8
    // and 0.
    const int stride = width * 4;
    // Start at the last row and step back, which flips the image without a copy.
    const std::uint8_t* top = rgba.data() + static_cast<std::size_t>(stride) * (height - 1);
    if (stbi_write_png(path.c_str(), width, height, 4, top, -stride) == 0) {
        return Result<void>::Failure(fmt::format("screenshot '{}': the file could not be written", path));
    }
    return Result<void>::Success();
}

Result<void> SaveScreenshot(int width, int height, const std::string& path,
                            std::vector<std::uint8_t>& scratch) {
    ReadFramebuffer(width, height, scratch);
    return WritePng(path, width, height, scratch);
}

} // namespace Engine::Render
