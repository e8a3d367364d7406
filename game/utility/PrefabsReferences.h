#pragma once
// Templates shared by components that are not given them in their own data: the electric ray of
// the control points' rays chains. One instance in the game scene; a second one destroys its
// object when created.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace Engine::Data {
class Template;
}

namespace Utility {

class PrefabsReferences : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_electricityRay", &PrefabsReferences::_electricityRay);
    }

    // The first live instance, or null.
    static PrefabsReferences* Instance();
    // Null while no ray template is authored.
    const Engine::Data::Template* ElectricityRay() const { return _electricityRay; }

private:
    void Awake() override;

    static inline Engine::Weak<PrefabsReferences> _instance;
    const Engine::Data::Template* _electricityRay = nullptr;
};

} // namespace Utility
