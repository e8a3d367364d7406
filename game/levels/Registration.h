#pragma once
// Registers the levels area's components and assets with the data registry.
namespace Levels {
void RegisterTypes();
}
