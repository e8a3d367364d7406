#pragma once
// A health owner: an enemy, a piece of armour, a prop.

namespace Engine {
class GameObject;
}

namespace Data {

class IHealth {
public:
    virtual float MaxHealth() const = 0;
    virtual float CurrentHealth() const = 0;
    // The owner's scene object.
    virtual Engine::GameObject& Root() = 0;

protected:
    ~IHealth() = default;
};

} // namespace Data
