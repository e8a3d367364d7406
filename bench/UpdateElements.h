#pragma once
// Update-pass elements defined in their own file, as game components are: code that calls them sees
// only the interface, so a bare loop over them makes a real virtual call, as the pass does.
#include "game/core/Updatables.h"

#include <memory>

namespace Bench {

class CountingElement : public UpdateSys::IUpdatable {
public:
    void OnSystemUpdate(float deltaTime) override;
    float Value = 0.0f;
};

std::unique_ptr<CountingElement> MakeCountingElement();

} // namespace Bench
