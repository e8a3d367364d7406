#pragma once
// What the player stops at on its path: a spline control point whose object carries a component
// implementing this contract (the level's Levels::ControlPoint does). The player library knows
// only the contract, so the levels library, which drives the player, can depend on it.
namespace Player {

class IControlPoint {
public:
    virtual ~IControlPoint() = default;
};

} // namespace Player
