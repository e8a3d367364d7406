#pragma once
// One offscreen window and the render scene's GL renderer for a test binary.
#include "engine/platform/Window.h"
#include "engine/render/RenderScene.h"
#include "engine/render/internal/GlRenderer.h"

#include <memory>
#include <string>

namespace TestGl {

struct Context {
    std::unique_ptr<Engine::Platform::Window> Window;
    std::string Problem;        // why there is no renderer
    bool ShaderFailure = false; // a context but shaders that don't build: a failure, not a skip
};

// Opens the window and gives the render scene its renderer; call from SetUpTestSuite. `gles` asks
// for an OpenGL ES 3.0 context only, as a phone has.
inline Context OpenOffscreen(int width, int height, bool gles = false) {
    Context context;
    Engine::Platform::WindowSettings settings;
    settings.Mode = Engine::Platform::DisplayMode::Offscreen;
    settings.Width = width;
    settings.Height = height;
    settings.HighDpi = false;
    settings.VSync = false;
    settings.Gles = gles;
    auto created = Engine::Platform::Window::Create(settings);
    if (!created.Created) {
        context.Problem = "no GL context can be created here: " + created.Error;
        return context;
    }
    context.Window = std::move(created.Created);
    std::string error;
    if (!Engine::Render::RenderScene::Get().CreateRenderer(error)) {
        context.Problem = "the shaders do not build on this context: " + error;
        context.ShaderFailure = true;
        return context;
    }
    return context;
}

// Call from TearDownTestSuite: the renderer goes while its context is still there.
inline void Close(Context& context) {
    Engine::Render::RenderScene::Get().DestroyRenderer();
    context.Window.reset();
}

} // namespace TestGl
