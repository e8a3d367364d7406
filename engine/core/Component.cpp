/*
 * Implements the parts of a component that depend on its owner: name and transform lookups,
 * enabling, and routines. Routines are started under the component's Id, which is how all of them
 * can be stopped together.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace Engine {

Component::~Component() {
    _owned.Dispose();
    StopAllRoutines();
}

Transform& Component::GetTransform() const {
    return _owner->GetTransform();
}
const std::string& Component::Name() const {
    return _owner->Name();
}
// typeid on the dereferenced object yields the most derived type, so log lines name the concrete
// component.
const std::string& Component::TypeName() const {
    return ShortTypeName(typeid(*this));
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // Here only the flag changes; GameObject reads it when the object next activates and enables
    // the component then.
    if (!_awake || _owner == nullptr || !_owner->ActiveInHierarchy() || IsDestroying()) {
        return;
    }
    if (enabled) {
        World::Enable(*this);
    } else {
        World::Disable(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (_owner == nullptr || !_owner->ActiveInHierarchy() || IsDestroying()) {
        Log::Warning("{}:: ({}) Routine couldn't be started because the object is inactive", TypeName(),
                     _owner != nullptr ? _owner->Name() : std::string("?"));
        return {};
    }
    // Must be set before the start, since StopAllRoutines does nothing without it.
    _hasRoutines = true;
    return Routines::Start(std::move(routine), Id());
}

void Component::StopRoutine(RoutineHandle& handle) {
    Routines::Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    // Every deactivation and destruction asks; most components never started a routine.
    if (_hasRoutines) {
        _hasRoutines = false;
        Routines::StopAllOf(Id());
    }
}

} // namespace Engine
