/*
 * Lets elements register and unregister while a pass is running. Start() and Stop() write only to
 * the buffers, and Run() merges these into Members before it calls anyone, so such changes take
 * effect on the next pass. Forget() is the exception: it acts at once, for elements that are going
 * away.
 */
#pragma once
// One buffered list of the update library: members plus insert and remove buffers.
#include "engine/core/Error.h"
#include "engine/core/IdentitySet.h"
#include "engine/core/Log.h"
#include "game/core/Updatables.h"

#include <string_view>

namespace UpdateSys::detail {

// Keys are the common base pointer, so an element can be forgotten without knowing its T.
template <typename T>
struct PassList {
    Engine::IdentitySet<IAnyUpdatable, T*> Members;
    Engine::IdentitySet<IAnyUpdatable, T*> InsertBuffer;
    Engine::IdentitySet<IAnyUpdatable, T*> RemoveBuffer;

    // Each of Start() and Stop() cancels the other's pending entry, so the later call wins.
    void Start(IAnyUpdatable* key, T* element) {
        InsertBuffer.Add(key, element);
        RemoveBuffer.Remove(key);
    }
    void Stop(IAnyUpdatable* key, T* element) {
        RemoveBuffer.Add(key, element);
        InsertBuffer.Remove(key);
    }
    void Forget(const IAnyUpdatable* key) {
        Members.Remove(key);
        InsertBuffer.Remove(key);
        RemoveBuffer.Remove(key);
    }
    // Compacting belongs here, before the walk begins: Run() goes by index, and closing gaps
    // during the walk would shift members past it.
    void ApplyBuffers() {
        RemoveBuffer.ForEach([this](const IAnyUpdatable* key, T*) { Members.Remove(key); });
        RemoveBuffer.Clear();
        InsertBuffer.ForEach([this](const IAnyUpdatable* key, T* e) { Members.Add(key, e); });
        InsertBuffer.Clear();
        Members.Compact();
    }
    // Calls `call(element)` on every member; a throwing element is logged and queued for removal.
    template <typename Call>
    void Run(std::string_view prefix, Call&& call) {
        ApplyBuffers();
        // A member forgotten during the pass leaves an empty slot. If the first of three forgets
        // the second, slot 1 reads null and the third still runs at index 2.
        for (std::size_t i = 0; i < Members.Size(); ++i) {
            const auto entry = Members.At(i);
            if (entry.K == nullptr) {
                continue; // destroyed during this pass
            }
            try {
                call(entry.V);
            } catch (...) {
                const Engine::CaughtError error = Engine::DescribeCurrentException();
                Engine::Log::Error("{}{} Stack: {}", prefix, error.Message, error.Stack);
                // The element may have been forgotten during its own call; queueing it then would
                // keep a dangling pointer in the buffer.
                if (Members.Contains(entry.K)) {
                    RemoveBuffer.Add(entry.K, entry.V);
                }
            }
        }
    }
    void Clear() {
        Members.Clear();
        InsertBuffer.Clear();
        RemoveBuffer.Clear();
    }
};

} // namespace UpdateSys::detail
