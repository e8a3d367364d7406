#pragma once
// Reads one MS-NRBF stream into a Graph. Written for hostile input: every length and count is
// checked against the bytes left, nesting and object counts are capped, and the memory taken is a
// small multiple of the input size. Any input gives either a graph or an error, never a crash.
#include "engine/core/Result.h"
#include "game/profile/nrbf/Graph.h"

#include <cstdint>
#include <span>
#include <string>

namespace Profile::Nrbf {

struct ReadLimits {
    int MaxDepth = 32;               // nested inline records
    int MaxObjects = 1 << 16;        // objects of any kind in one stream
    std::size_t MaxNullSlots = 4096; // nulls expanded from null runs, beyond one per input byte
};

// A failure says what is wrong and at which byte.
using ReadResult = Engine::Result<Graph>;

// The graph's names and texts point into `bytes`: keep them alive while the graph is used.
ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

} // namespace Profile::Nrbf
