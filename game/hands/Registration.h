#pragma once

namespace Hands {

// Registers the hands' components with the data registry.
void RegisterTypes();

} // namespace Hands
