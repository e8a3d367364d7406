#pragma once

namespace Tutorials {

// Registers the tutorial's components with the data registry.
void RegisterTypes();

} // namespace Tutorials
