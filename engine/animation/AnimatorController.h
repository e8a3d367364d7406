#pragma once
// An animation-controller asset: parameters, states that play clips, and transitions on parameter
// conditions. Built from a definition with names; the built controller refers to everything by index
// so that animators evaluate it without string work. A file asset (*.controller.json) of the asset
// database.
#include "engine/core/Result.h"
#include "engine/data/Asset.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Animation {

enum class ParameterType { Bool, Float, Trigger };

struct ParameterDef {
    std::string Name;
    ParameterType Type = ParameterType::Bool;
    // Bools and triggers: non-zero means set.
    float Default = 0.0f;
};

enum class ConditionMode {
    If,      // bool true, or trigger set
    IfNot,   // bool false
    Greater, // float > Threshold
    Less,    // float < Threshold
};

struct ConditionDef {
    std::string Parameter;
    ConditionMode Mode = ConditionMode::If;
    float Threshold = 0.0f;
};

struct StateDef {
    std::string Name;
    std::string Clip;
    float Speed = 1.0f;
};

struct TransitionDef {
    // Empty: from any state.
    std::string From;
    std::string To;
    // All must hold. Triggers they read are consumed when the transition is taken.
    std::vector<ConditionDef> Conditions;
    // Seconds over which the old state blends into the new one.
    float BlendTime = 0.2f;
    // When set, the transition also waits for the source state's normalized time to reach it.
    bool HasExitTime = false;
    float ExitTime = 1.0f;
    // Any-state transitions only: whether it may restart the state it leads to.
    bool CanTransitionToSelf = false;
};

struct ControllerDef {
    std::string Name;
    std::vector<ParameterDef> Parameters;
    std::vector<StateDef> States;
    std::string DefaultState;
    // Any-state transitions are tried before the current state's, each group in listed order.
    std::vector<TransitionDef> Transitions;
};

struct Condition {
    int Parameter = -1;
    ConditionMode Mode = ConditionMode::If;
    float Threshold = 0.0f;
};

struct Transition {
    int From = -1; // -1: any state
    int To = -1;
    int FirstCondition = 0;
    int ConditionCount = 0;
    float BlendTime = 0.0f;
    bool HasExitTime = false;
    float ExitTime = 1.0f;
    bool CanTransitionToSelf = false;
};

struct State {
    std::string Name;
    std::string Clip;
    float Speed = 1.0f;
    int FirstTransition = 0; // into StateTransitionOrder()
    int TransitionCount = 0;
};

class AnimatorController : public Data::Asset {
public:
    // Resolves names and checks the definition: unique parameter and state names, known default
    // state, transitions naming known states and parameters, conditions fitting their parameter's
    // type, non-negative blend times and speeds, and no transition that could fire every frame
    // (neither a condition nor an exit time). Errors name the field ("transitions[3].conditions[0]").
    static Result<std::unique_ptr<AnimatorController>> Create(ControllerDef def);

    const std::string& Name() const { return _name; }
    std::span<const ParameterDef> Parameters() const { return _parameters; }
    std::span<const State> States() const { return _states; }
    std::span<const Transition> Transitions() const { return _transitions; }
    std::span<const Condition> Conditions() const { return _conditions; }
    // Indices into Transitions(), in the order they are tried.
    std::span<const int> AnyStateTransitions() const { return _anyState; }
    std::span<const int> TransitionsFrom(int state) const;
    int DefaultState() const { return _defaultState; }

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

private:
    std::string _name;
    std::vector<ParameterDef> _parameters;
    std::vector<State> _states;
    std::vector<Transition> _transitions;
    std::vector<Condition> _conditions;
    std::vector<int> _anyState;
    std::vector<int> _stateOrder;
    int _defaultState = 0;
};

} // namespace Engine::Animation
