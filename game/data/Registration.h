#pragma once

namespace Data {

// Registers the power configuration kinds with the data registry.
void RegisterTypes();

} // namespace Data
