#pragma once
// Per-renderer shader overrides without touching shared materials. Values collect in one block
// per renderer; every block changed during a frame is handed to its renderer once, by a routine
// that runs every frame after Init().
#include "engine/render/Material.h"
#include "engine/render/Properties.h"
#include "engine/render/Renderer.h"

#include <glm/vec4.hpp>
#include <span>

namespace Utility {

class MaterialBlockLookup {
public:
    static void SetFloat(Engine::Render::Renderer& renderer, Engine::Render::PropertyId shaderConst,
                         float value);
    static void SetColor(Engine::Render::Renderer& renderer, Engine::Render::PropertyId shaderConst,
                         glm::vec4 color);
    static void SetVector4(Engine::Render::Renderer& renderer, Engine::Render::PropertyId shaderConst,
                           glm::vec4 vector);
    static void SetTexture(Engine::Render::Renderer& renderer, Engine::Render::PropertyId shaderConst,
                           Engine::Render::TextureHandle texture);
    static void SetFloat(std::span<Engine::Render::Renderer* const> renderers,
                         Engine::Render::PropertyId shaderConst, float value);
    static void SetColor(std::span<Engine::Render::Renderer* const> renderers,
                         Engine::Render::PropertyId shaderConst, glm::vec4 color);
    static void SetVector4(std::span<Engine::Render::Renderer* const> renderers,
                           Engine::Render::PropertyId shaderConst, glm::vec4 vector);

    // Removes each renderer's overrides at once; its block stays known, so the next set starts
    // from its old values, and a hand-over already queued this frame still happens.
    static void ResetBlock(std::span<Engine::Render::Renderer* const> renderers);
    // The renderer's block, or an empty one (not stored) when it was never changed.
    static Engine::Render::PropertyBlock FetchBlock(const Engine::Render::Renderer& renderer);

    // Starts the per-frame hand-over; runs once, after the first scene.
    static void Init();
    // One hand-over: every queued block goes to its renderer (a renderer that is gone has its
    // block cleared instead).
    static void HandOver();
    static int QueuedCount();
    static void Reset();
};

} // namespace Utility
