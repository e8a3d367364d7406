#pragma once
namespace FX {
// Registers the effect components with the data registry.
void RegisterTypes();
} // namespace FX
