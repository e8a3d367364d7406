#pragma once

namespace Pooling {

// Registers the poolers and pre-warmers with the data registry; the app calls it once at start-up.
void RegisterTypes();

} // namespace Pooling
