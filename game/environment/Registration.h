#pragma once
namespace Envirnoment {
// Registers the props, kill zones and coins with the data registry.
void RegisterTypes();
} // namespace Envirnoment
