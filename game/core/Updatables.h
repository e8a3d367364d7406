#pragma once
// The updatable contracts. A component implements the ones it needs and registers each with
// UpdateSystemExt; the registration keys on the one IAnyUpdatable inside the object.
namespace UpdateSys {

class IAnyUpdatable {
public:
    IAnyUpdatable() = default;
    IAnyUpdatable(const IAnyUpdatable&) {}
    IAnyUpdatable& operator=(const IAnyUpdatable&) { return *this; }
    // A destroyed element is never called again: it leaves every pass at once.
    virtual ~IAnyUpdatable();

private:
    friend class UpdateSystem;
    friend class TickUpdateSystem;
    unsigned _registrations = 0; // bit per list the element sits in (members or buffers)
};

class IUpdatable : public virtual IAnyUpdatable {
public:
    virtual void OnSystemUpdate(float deltaTime) = 0;
};

class ISecondUpdatable : public virtual IAnyUpdatable {
public:
    virtual void OnSystemSecondUpdate(float deltaTime) = 0;
};

class IFixedUpdatable : public virtual IAnyUpdatable {
public:
    virtual void OnSystemFixedUpdate(float deltaTime) = 0;
};

class ILateUpdatable : public virtual IAnyUpdatable {
public:
    virtual void OnSystemLateUpdate(float deltaTime) = 0;
};

class ITickUpdatable : public virtual IAnyUpdatable {
public:
    // Time left until the next tick: kept by the element, counted down by the dispatcher.
    virtual float TimeBeforeTickUpdate() const = 0;
    virtual void TimeBeforeTickUpdate(float value) = 0;
    virtual float UpdateTickRate() const = 0;
    virtual void OnSystemTickUpdate(float dt) = 0;
};

} // namespace UpdateSys
