/*
 * Turns controller and override-set JSON into their runtime objects. ParseController first fills a
 * plain ControllerDef through the Read helpers, which report to one shared Reader and carry on
 * after a bad field. Only a definition read without failures goes to AnimatorController::Create,
 * whose own refusal is reported through the same Reader. ParseOverrideSet has no such second stage
 * and fills its set directly.
 */
#include "engine/animation/AssetLoader.h"
#include "engine/animation/internal/Fields.h"

namespace Engine::Animation {

using namespace Fields;

namespace {

ParameterType ReadType(Reader& r, const Node& value, const std::string& field) {
    const std::string type = r.String(value, field);
    if (type == "bool") {
        return ParameterType::Bool;
    }
    if (type == "float") {
        return ParameterType::Float;
    }
    if (type == "trigger") {
        return ParameterType::Trigger;
    }
    r.Fail(field, "must be \"bool\", \"float\" or \"trigger\"");
    // A placeholder so that reading can go on; the recorded failure keeps the definition from
    // reaching Create.
    return ParameterType::Bool;
}

// Spelling is matched exactly, including case: "ifnot" is an error.
ConditionMode ReadMode(Reader& r, const Node& value, const std::string& field) {
    const std::string mode = r.String(value, field);
    if (mode == "if") {
        return ConditionMode::If;
    }
    if (mode == "ifNot") {
        return ConditionMode::IfNot;
    }
    if (mode == "greater") {
        return ConditionMode::Greater;
    }
    if (mode == "less") {
        return ConditionMode::Less;
    }
    r.Fail(field, "must be \"if\", \"ifNot\", \"greater\" or \"less\"");
    return ConditionMode::If;
}

ParameterDef ReadParameter(Reader& r, const Node& value, const std::string& field) {
    const Node& p = r.Object(value, field);
    r.CheckKeys(p, {"name", "type", "default"}, field);
    ParameterDef def;
    def.Name = r.String(r.Member(p, "name", field), Join(field, "name"));
    // The type must be read before the default, because it decides which JSON type the default may
    // have.
    def.Type = ReadType(r, r.Member(p, "type", field), Join(field, "type"));
    if (const Node* d = OptionalMember(p, "default")) {
        const std::string f = Join(field, "default");
        // Defaults of every type share one float. A bool or trigger must be written as true or
        // false and becomes 1 or 0, so "default": 1 is accepted for a float only.
        def.Default = def.Type == ParameterType::Float ? r.Number(*d, f) : (r.Bool(*d, f) ? 1.0f : 0.0f);
    }
    return def;
}

ConditionDef ReadCondition(Reader& r, const Node& value, const std::string& field) {
    const Node& c = r.Object(value, field);
    r.CheckKeys(c, {"parameter", "mode", "threshold"}, field);
    ConditionDef cond;
    cond.Parameter = r.String(r.Member(c, "parameter", field), Join(field, "parameter"));
    cond.Mode = ReadMode(r, r.Member(c, "mode", field), Join(field, "mode"));
    // The threshold is optional in every mode, "greater" and "less" included; when absent, the
    // value ConditionDef starts with stays.
    if (const Node* threshold = OptionalMember(c, "threshold")) {
        cond.Threshold = r.Number(*threshold, Join(field, "threshold"));
    }
    return cond;
}

// Optional fields are assigned only when present, so the defaults for an absent blend, exit time
// or self-transition live in TransitionDef, not here.
TransitionDef ReadTransition(Reader& r, const Node& value, const std::string& field) {
    const Node& t = r.Object(value, field);
    r.CheckKeys(t, {"from", "to", "conditions", "blend", "exitTime", "canTransitionToSelf"}, field);
    TransitionDef def;
    def.From = r.String(r.Member(t, "from", field), Join(field, "from"));
    // Any state is stored as an empty From. That is why an authored empty string is refused below:
    // it would otherwise silently turn a forgotten name into a transition from every state.
    if (def.From == "*") {
        def.From.clear();
    } else if (def.From.empty()) {
        r.Fail(Join(field, "from"), "name a state, or \"*\" for any state");
    }
    def.To = r.String(r.Member(t, "to", field), Join(field, "to"));
    if (const Node* blend = OptionalMember(t, "blend")) {
        def.BlendTime = r.Number(*blend, Join(field, "blend"));
    }
    if (const Node* exit = OptionalMember(t, "exitTime")) {
        // Presence is kept apart from the value, so an authored exitTime of 0 differs from having
        // none.
        def.HasExitTime = true;
        def.ExitTime = r.Number(*exit, Join(field, "exitTime"));
    }
    if (const Node* self = OptionalMember(t, "canTransitionToSelf")) {
        def.CanTransitionToSelf = r.Bool(*self, Join(field, "canTransitionToSelf"));
    }
    if (const Node* conditions = OptionalMember(t, "conditions")) {
        const std::string f = Join(field, "conditions");
        const std::vector<Node>& items = r.Array(*conditions, f);
        for (size_t i = 0; i < items.size(); ++i) {
            def.Conditions.push_back(ReadCondition(r, items[i], Index(f, i)));
        }
    }
    return def;
}

} // namespace

// The result owns the controller; on failure it carries the error instead.
Result<std::unique_ptr<AnimatorController>> ParseController(std::string_view text, std::string_view source) {
    using R = std::unique_ptr<AnimatorController>;
    Reader r;
    const Node root = r.ParseObject(text);
    r.CheckKeys(root, {"name", "parameters", "defaultState", "states", "transitions"}, "");
    ControllerDef def;
    def.Name = r.String(r.Member(root, "name", ""), "name");
    if (const Node* parameters = OptionalMember(root, "parameters")) {
        const std::vector<Node>& items = r.Array(*parameters, "parameters");
        for (size_t i = 0; i < items.size(); ++i) {
            def.Parameters.push_back(ReadParameter(r, items[i], Index("parameters", i)));
        }
    }
    def.DefaultState = r.String(r.Member(root, "defaultState", ""), "defaultState");
    // The states array is required, while parameters and transitions may be left out, which leaves
    // those lists empty.
    const std::vector<Node>& states = r.Array(r.Member(root, "states", ""), "states");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string field = Index("states", i);
        const Node& s = r.Object(states[i], field);
        r.CheckKeys(s, {"name", "clip", "speed"}, field);
        StateDef state;
        state.Name = r.String(r.Member(s, "name", field), Join(field, "name"));
        state.Clip = r.String(r.Member(s, "clip", field), Join(field, "clip"));
        if (const Node* speed = OptionalMember(s, "speed")) {
            state.Speed = r.Number(*speed, Join(field, "speed"));
        }
        def.States.push_back(std::move(state));
    }
    if (const Node* transitions = OptionalMember(root, "transitions")) {
        const std::vector<Node>& items = r.Array(*transitions, "transitions");
        for (size_t i = 0; i < items.size(); ++i) {
            def.Transitions.push_back(ReadTransition(r, items[i], Index("transitions", i)));
        }
    }
    // Stops before Create, which would otherwise judge placeholder values. The type is spelled out
    // for Finish because it cannot be deduced from nullptr.
    if (r.Failed()) {
        return r.Finish<R>(source, nullptr);
    }
    auto controller = AnimatorController::Create(std::move(def));
    if (!controller) {
        // Passing the message through Fail, with no field of its own, lets Finish report it with
        // the source like any reading error.
        r.Fail("", controller.Error());
        return r.Finish<R>(source, nullptr);
    }
    return r.Finish(source, std::move(controller.Value()));
}

// Clip names are not looked up here, so a replacement that no library holds still parses.
Result<std::unique_ptr<OverrideSet>> ParseOverrideSet(std::string_view text, std::string_view source) {
    Reader r;
    const Node root = r.ParseObject(text);
    r.CheckKeys(root, {"name", "replacements"}, "");
    auto set = std::make_unique<OverrideSet>();
    set->Name = r.String(r.Member(root, "name", ""), "name");
    const Node& replacements = r.Object(r.Member(root, "replacements", ""), "replacements");
    for (const auto& [original, replacement] : Entries(replacements)) {
        // The original clip's name serves as the field, so a bad entry is reported as, say,
        // replacements.Idle.
        const std::string field = Join("replacements", original);
        set->Replacements.emplace(original, r.String(*replacement, field));
    }
    return r.Finish(source, std::move(set));
}

} // namespace Engine::Animation
