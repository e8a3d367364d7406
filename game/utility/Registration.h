#pragma once

namespace Utility {

// Registers the utility components with the data registry; the app calls it once at start-up.
void RegisterTypes();

} // namespace Utility
