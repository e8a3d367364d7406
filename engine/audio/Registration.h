#pragma once

namespace Engine::Audio {

// Registers AudioSource and AudioListener with the data registry.
void RegisterTypes();

} // namespace Engine::Audio
