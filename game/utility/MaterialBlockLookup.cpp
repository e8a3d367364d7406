/*
 * Gathers shader overrides per renderer and passes them on in batches. A setter writes its value
 * into the renderer's stored block through Touch, which also puts the renderer's id in a queue;
 * the routine started by Init later walks that queue and gives each live renderer its whole block.
 * Setters may run before Init, and their changes then wait in the queue. Blocks, queue and routine
 * sit in one function-local static without a lock, so calls must not overlap between threads.
 */
#include "game/utility/MaterialBlockLookup.h"

#include "engine/core/Phases.h"
#include "engine/core/Weak.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace Utility {
namespace {

struct IdHash {
    std::size_t operator()(Engine::ObjectId id) const {
        // Generation goes in the high half and Index in the low bits, so ids that share an Index
        // but not a Generation give the hash different inputs: Generation 2 with Index 5 becomes
        // 8589934597.
        return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(id.Generation) << 32) | id.Index);
    }
};

struct Entry {
    Engine::Weak<Engine::Render::Renderer> Renderer;
    Engine::Render::PropertyBlock Block;
    // True while the id is in InsertQueue; it keeps a renderer from being queued twice.
    bool Queued = false;
};

struct State {
    // Every renderer ever changed; entries stay for the run.
    std::unordered_map<Engine::ObjectId, Entry, IdHash> Lookup;
    // Changed since the last hand-over, in the order first changed.
    std::vector<Engine::ObjectId> InsertQueue;
    bool Initialized = false;
    Engine::Subscription HandOverRoutine; // ended by Reset
};

State& S() {
    static State s;
    return s;
}

Entry& Touch(Engine::Render::Renderer& renderer) {
    // operator[] creates an empty entry on first use. Later inserts may rehash the map but don't
    // move its entries, so the returned reference holds until Reset clears the map.
    Entry& entry = S().Lookup[renderer.Id()];
    if (!entry.Renderer) {
        entry.Renderer.Reset(&renderer);
    }
    // Two SetFloat calls and one SetColor before a hand-over thus leave one id in the queue and
    // cost one SetPropertyBlock.
    if (!entry.Queued) {
        entry.Queued = true;
        S().InsertQueue.push_back(renderer.Id());
    }
    return entry;
}

} // namespace

void MaterialBlockLookup::SetFloat(Engine::Render::Renderer& r, Engine::Render::PropertyId id, float value) {
    Touch(r).Block.Properties.SetFloat(id, value);
}
void MaterialBlockLookup::SetColor(Engine::Render::Renderer& r, Engine::Render::PropertyId id,
                                   glm::vec4 color) {
    Touch(r).Block.Properties.SetColor(id, color);
}
void MaterialBlockLookup::SetVector4(Engine::Render::Renderer& r, Engine::Render::PropertyId id,
                                     glm::vec4 vector) {
    Touch(r).Block.Properties.SetVector(id, vector);
}
void MaterialBlockLookup::SetTexture(Engine::Render::Renderer& r, Engine::Render::PropertyId id,
                                     Engine::Render::TextureHandle texture) {
    Touch(r).Block.Properties.SetTexture(id, texture);
}

void MaterialBlockLookup::SetFloat(std::span<Engine::Render::Renderer* const> renderers,
                                   Engine::Render::PropertyId id, float value) {
    for (Engine::Render::Renderer* r : renderers) {
        if (r != nullptr) {
            SetFloat(*r, id, value);
        }
    }
}
void MaterialBlockLookup::SetColor(std::span<Engine::Render::Renderer* const> renderers,
                                   Engine::Render::PropertyId id, glm::vec4 color) {
    for (Engine::Render::Renderer* r : renderers) {
        if (r != nullptr) {
            SetColor(*r, id, color);
        }
    }
}
void MaterialBlockLookup::SetVector4(std::span<Engine::Render::Renderer* const> renderers,
                                     Engine::Render::PropertyId id, glm::vec4 vector) {
    for (Engine::Render::Renderer* r : renderers) {
        if (r != nullptr) {
            SetVector4(*r, id, vector);
        }
    }
}

void MaterialBlockLookup::ResetBlock(std::span<Engine::Render::Renderer* const> renderers) {
    static const Engine::Render::PropertyBlock empty;
    for (Engine::Render::Renderer* r : renderers) {
        if (r != nullptr) {
            // Lookup and the queue stay as they were, so FetchBlock still returns the old values.
            r->SetPropertyBlock(empty);
        }
    }
}

Engine::Render::PropertyBlock MaterialBlockLookup::FetchBlock(const Engine::Render::Renderer& renderer) {
    auto it = S().Lookup.find(renderer.Id());
    return it != S().Lookup.end() ? it->second.Block : Engine::Render::PropertyBlock{};
}

void MaterialBlockLookup::HandOver() {
    State& s = S();
    for (const Engine::ObjectId id : s.InsertQueue) {
        auto it = s.Lookup.find(id);
        if (it == s.Lookup.end()) {
            continue;
        }
        Entry& entry = it->second;
        // Cleared along with the queue, so that the next change queues the renderer again.
        entry.Queued = false;
        if (Engine::Render::Renderer* renderer = entry.Renderer.Get()) {
            renderer->SetPropertyBlock(entry.Block);
        } else {
            entry.Block.Properties.Clear();
        }
    }
    s.InsertQueue.clear();
}

void MaterialBlockLookup::Init() {
    if (S().Initialized) {
        return;
    }
    S().Initialized = true;
    S().HandOverRoutine =
        Engine::MainThreadDispatcher::StartEndless(Engine::Phase::Update, [] { HandOver(); });
}

int MaterialBlockLookup::QueuedCount() {
    return static_cast<int>(S().InsertQueue.size());
}

void MaterialBlockLookup::Reset() {
    S().Lookup.clear();
    S().InsertQueue.clear();
    S().HandOverRoutine.Dispose();
    // Lets a later Init start a new routine. Blocks already given to renderers are not taken back.
    S().Initialized = false;
}

} // namespace Utility
