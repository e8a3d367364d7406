#pragma once
// Writes a model as a binary glTF 2.0 file: a JSON chunk (keys in a fixed order, floats in their
// shortest exact form) and a BIN chunk, both 4-byte aligned and little-endian. The same model
// always gives the same bytes.
#include "tools/modelgen/Model.h"

#include <cstdint>
#include <vector>

namespace ModelGen {

std::vector<std::uint8_t> WriteGlb(const Model& model);

} // namespace ModelGen
