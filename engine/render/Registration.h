#pragma once
// Registers the render components and assets with the data registry:
//   components "MeshRenderer", "LineRenderer", "ParticleSystem", "Camera", "RenderSettings";
//   assets "Material" and "Mesh".

namespace Engine::Render {

void RegisterTypes();

} // namespace Engine::Render
