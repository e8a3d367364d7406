#include "game/levels/RaysChain.h"

#include <algorithm>

namespace Levels {

void RaysChain::AddLink(Engine::GameObject& link) {
    if (!HasLink(link)) {
        _links.emplace_back(&link);
    }
}

void RaysChain::RemoveLink(Engine::GameObject& link) {
    const auto found =
        std::find_if(_links.begin(), _links.end(),
                     [&](const Engine::Weak<Engine::GameObject>& l) { return l.Get() == &link; });
    if (found != _links.end()) {
        _links.erase(found);
    }
}

bool RaysChain::HasLink(const Engine::GameObject& link) const {
    return std::any_of(_links.begin(), _links.end(),
                       [&](const Engine::Weak<Engine::GameObject>& l) { return l.Get() == &link; });
}

void RaysChain::Update() {
    if (!CanDraw()) {
        return;
    }
    // The ray effect that draws a link comes with the hands; until then a template can be named
    // but there is nothing to draw it with.
}

} // namespace Levels
