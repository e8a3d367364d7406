/*
 * Gives the two enums among TweenAnimation's fields their name tables and registers the component.
 * The specializations stand before RegisterTypes because C++ requires them ahead of any use that
 * would instantiate the template.
 */
#include "engine/tween/Registration.h"

#include "engine/data/Registry.h"
#include "engine/tween/EaseData.h"
#include "engine/tween/TweenAnimation.h"

#include <array>
#include <string_view>

template <>
struct Engine::Data::EnumNames<Engine::Tween::TweenAnimationType> {
    static constexpr std::array<std::string_view, 5> Names{"Move", "LocalMove", "Scale", "Rotate",
                                                           "LocalRotate"};
};
template <>
struct Engine::Data::EnumNames<Engine::Tween::LoopType> {
    static constexpr std::array<std::string_view, 2> Names{"Restart", "Yoyo"};
};

namespace Engine::Tween {

void RegisterTypes() {
    Data::Registry::RegisterComponent<TweenAnimation>("TweenAnimation");
}

} // namespace Engine::Tween
