/*
 * Turns a controller definition into a checked form in which names are replaced by list indices.
 * Create handles parameters, states, the default state and then transitions, because each step
 * looks up names stored by earlier ones, and it stops at the first fault with a message naming the
 * field. Conditions and per-state transition lists lie in shared flat arrays, where each owner
 * keeps a start and a count. Definition order is preserved within each of these ranges.
 */
#include "engine/animation/AnimatorController.h"

#include <cmath>
#include <fmt/format.h>

namespace Engine::Animation {

namespace {

using ControllerResult = Result<std::unique_ptr<AnimatorController>>;

// Text for error messages. The final "?" is reached only by a value outside the four enumerators.
std::string_view ModeName(ConditionMode mode) {
    switch (mode) {
    case ConditionMode::If:
        return "if";
    case ConditionMode::IfNot:
        return "ifNot";
    case ConditionMode::Greater:
        return "greater";
    case ConditionMode::Less:
        return "less";
    }
    return "?";
}

// A bool can be tested both ways, a trigger only for being set, and a float only against a
// threshold, so "if" on a float is refused.
bool ModeFits(ConditionMode mode, ParameterType type) {
    switch (type) {
    case ParameterType::Bool:
        return mode == ConditionMode::If || mode == ConditionMode::IfNot;
    case ParameterType::Trigger:
        return mode == ConditionMode::If;
    case ParameterType::Float:
        return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    }
    return false;
}

} // namespace

ControllerResult AnimatorController::Create(ControllerDef def) {
    auto c = std::make_unique<AnimatorController>();
    c->_name = std::move(def.Name);
    for (size_t i = 0; i < def.Parameters.size(); ++i) {
        const ParameterDef& p = def.Parameters[i];
        if (p.Name.empty()) {
            return ControllerResult::Failure(fmt::format("parameters[{}].name: a parameter needs a name", i));
        }
        // Looks only at the parameters stored so far, so for the names A, B, A the error points at
        // index 2, the repeat.
        if (c->FindParameter(p.Name) >= 0) {
            return ControllerResult::Failure(
                fmt::format("parameters[{}].name: \"{}\" is listed twice", i, p.Name));
        }
        c->_parameters.push_back(p);
    }
    // The default state falls back to index 0, which must exist.
    if (def.States.empty()) {
        return ControllerResult::Failure("states: a controller needs at least one state");
    }
    for (size_t i = 0; i < def.States.size(); ++i) {
        const StateDef& s = def.States[i];
        if (s.Name.empty()) {
            return ControllerResult::Failure(fmt::format("states[{}].name: a state needs a name", i));
        }
        if (c->FindState(s.Name) >= 0) {
            return ControllerResult::Failure(
                fmt::format("states[{}].name: \"{}\" is listed twice", i, s.Name));
        }
        if (s.Clip.empty()) {
            return ControllerResult::Failure(
                fmt::format("states[{}].clip: state \"{}\" names no clip", i, s.Name));
        }
        // The finite test is needed on its own: NaN < 0 is false, so NaN would pass the range
        // check. A speed of 0 is allowed.
        if (!std::isfinite(s.Speed) || s.Speed < 0.0f) {
            return ControllerResult::Failure(
                fmt::format("states[{}].speed: {} is not a speed of 0 or more", i, s.Speed));
        }
        // The state's transition range stays at zero until the last loop, when all transitions are
        // known.
        c->_states.push_back(State{s.Name, s.Clip, s.Speed, 0, 0});
    }
    // An empty name picks the first state; an unknown one gives -1 and is rejected below.
    c->_defaultState = def.DefaultState.empty() ? 0 : c->FindState(def.DefaultState);
    if (c->_defaultState < 0) {
        return ControllerResult::Failure(
            fmt::format("defaultState: no state is named \"{}\"", def.DefaultState));
    }

    for (size_t i = 0; i < def.Transitions.size(); ++i) {
        const TransitionDef& t = def.Transitions[i];
        const std::string field = fmt::format("transitions[{}]", i);
        Transition out;
        // From is -1 for a transition out of any state, but FindState also returns -1 for an
        // unknown name. The next check tells them apart by whether a name was given.
        out.From = t.From.empty() ? -1 : c->FindState(t.From);
        if (!t.From.empty() && out.From < 0) {
            return ControllerResult::Failure(fmt::format("{}.from: no state is named \"{}\"", field, t.From));
        }
        out.To = c->FindState(t.To);
        if (out.To < 0) {
            return ControllerResult::Failure(fmt::format("{}.to: no state is named \"{}\"", field, t.To));
        }
        if (!std::isfinite(t.BlendTime) || t.BlendTime < 0.0f) {
            return ControllerResult::Failure(
                fmt::format("{}.blend: {} is not a blend time of 0 seconds or more", field, t.BlendTime));
        }
        // Checked only when the exit time is in use; otherwise the value is carried over
        // unchecked.
        if (t.HasExitTime && (!std::isfinite(t.ExitTime) || t.ExitTime < 0.0f)) {
            return ControllerResult::Failure(
                fmt::format("{}.exitTime: {} is not a normalized time of 0 or more", field, t.ExitTime));
        }
        // With neither, nothing would decide when the transition may start. An exit time alone is
        // enough.
        if (t.Conditions.empty() && !t.HasExitTime) {
            return ControllerResult::Failure(
                fmt::format("{}.conditions: a transition needs a condition or an exit time", field));
        }
        // Taken before this transition's conditions are appended. Transitions with 2, 0 and 3
        // conditions therefore start at 0, 2 and 2.
        out.FirstCondition = static_cast<int>(c->_conditions.size());
        out.ConditionCount = static_cast<int>(t.Conditions.size());
        for (size_t k = 0; k < t.Conditions.size(); ++k) {
            const ConditionDef& cond = t.Conditions[k];
            const int p = c->FindParameter(cond.Parameter);
            if (p < 0) {
                return ControllerResult::Failure(fmt::format(
                    "{}.conditions[{}].parameter: no parameter is named \"{}\"", field, k, cond.Parameter));
            }
            if (!ModeFits(cond.Mode, c->_parameters[static_cast<size_t>(p)].Type)) {
                return ControllerResult::Failure(
                    fmt::format("{}.conditions[{}].mode: \"{}\" does not apply to \"{}\"", field, k,
                                ModeName(cond.Mode), cond.Parameter));
            }
            c->_conditions.push_back(Condition{p, cond.Mode, cond.Threshold});
        }
        out.BlendTime = t.BlendTime;
        out.HasExitTime = t.HasExitTime;
        out.ExitTime = t.ExitTime;
        out.CanTransitionToSelf = t.CanTransitionToSelf;
        c->_transitions.push_back(out);
    }

    // Any-state transitions get a list of their own, in definition order. The loop below leaves
    // them out, since -1 equals no state index.
    for (size_t i = 0; i < c->_transitions.size(); ++i) {
        if (c->_transitions[i].From < 0) {
            c->_anyState.push_back(static_cast<int>(i));
        }
    }
    // Groups transition indices by source state. If transitions 0, 1 and 2 leave states 1, 0 and
    // 1, the order list becomes 1, 0, 2: state 0 starts at 0 with one entry, state 1 starts at 1
    // with two.
    for (size_t s = 0; s < c->_states.size(); ++s) {
        State& state = c->_states[s];
        state.FirstTransition = static_cast<int>(c->_stateOrder.size());
        for (size_t i = 0; i < c->_transitions.size(); ++i) {
            if (c->_transitions[i].From == static_cast<int>(s)) {
                c->_stateOrder.push_back(static_cast<int>(i));
            }
        }
        state.TransitionCount = static_cast<int>(c->_stateOrder.size()) - state.FirstTransition;
    }
    return ControllerResult::Success(std::move(c));
}

// The index must be that of an existing state, as it is not checked. The result holds transition
// indices and points into this controller, so it must not outlive it. Any-state transitions are
// not included.
std::span<const int> AnimatorController::TransitionsFrom(int state) const {
    const State& s = _states[static_cast<size_t>(state)];
    return std::span<const int>(_stateOrder)
        .subspan(static_cast<size_t>(s.FirstTransition), static_cast<size_t>(s.TransitionCount));
}

// Exact, case-sensitive search that returns -1 when nothing matches. Create also calls it while
// the list is still growing, and its duplicate check keeps the match unique.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Works like FindState. Create stores the index it returns in each condition, so parameters must
// keep their order afterwards.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace Engine::Animation
