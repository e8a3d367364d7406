#pragma once
// What the renderer did in a frame, and what GL it draws through.
#include <string>

namespace Engine::Render {

struct FrameStats {
    int DrawCalls = 0;
    int MaterialBinds = 0; // batches: material state set this many times
    int DrawnItems = 0;    // mesh renderers drawn
    int CulledItems = 0;   // outside the view or the camera's layers
    int SkippedItems = 0;  // with a mesh or material that no longer exists
    int Particles = 0;
    int Lines = 0;
    int Triangles = 0;
};

struct GlInfo {
    std::string Version;
    std::string Renderer;
    bool Gles = false;
};

} // namespace Engine::Render
