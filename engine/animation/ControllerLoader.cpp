#include "engine/animation/AssetLoader.h"
#include "engine/animation/internal/LoadGuard.h"

namespace Engine::Animation {

using namespace Fields;

namespace {

ParameterType ReadType(const Node& value, const std::string& field) {
    const std::string type = String(value, field);
    if (type == "bool") {
        return ParameterType::Bool;
    }
    if (type == "float") {
        return ParameterType::Float;
    }
    if (type == "trigger") {
        return ParameterType::Trigger;
    }
    Fail(field, "must be \"bool\", \"float\" or \"trigger\"");
}

ConditionMode ReadMode(const Node& value, const std::string& field) {
    const std::string mode = String(value, field);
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
    Fail(field, "must be \"if\", \"ifNot\", \"greater\" or \"less\"");
}

ParameterDef ReadParameter(const Node& value, const std::string& field) {
    const Node& p = Object(value, field);
    CheckKeys(p, {"name", "type", "default"}, field);
    ParameterDef def;
    def.Name = String(Member(p, "name", field), Join(field, "name"));
    def.Type = ReadType(Member(p, "type", field), Join(field, "type"));
    if (const Node* d = OptionalMember(p, "default")) {
        const std::string f = Join(field, "default");
        def.Default = def.Type == ParameterType::Float ? Number(*d, f) : (Bool(*d, f) ? 1.0f : 0.0f);
    }
    return def;
}

TransitionDef ReadTransition(const Node& value, const std::string& field) {
    const Node& t = Object(value, field);
    CheckKeys(t, {"from", "to", "conditions", "blend", "exitTime", "canTransitionToSelf"}, field);
    TransitionDef def;
    def.From = String(Member(t, "from", field), Join(field, "from"));
    if (def.From == "*") {
        def.From.clear();
    } else if (def.From.empty()) {
        Fail(Join(field, "from"), "name a state, or \"*\" for any state");
    }
    def.To = String(Member(t, "to", field), Join(field, "to"));
    if (const Node* blend = OptionalMember(t, "blend")) {
        def.BlendTime = Number(*blend, Join(field, "blend"));
    }
    if (const Node* exit = OptionalMember(t, "exitTime")) {
        def.HasExitTime = true;
        def.ExitTime = Number(*exit, Join(field, "exitTime"));
    }
    if (const Node* self = OptionalMember(t, "canTransitionToSelf")) {
        def.CanTransitionToSelf = Bool(*self, Join(field, "canTransitionToSelf"));
    }
    if (const Node* conditions = OptionalMember(t, "conditions")) {
        const std::string f = Join(field, "conditions");
        for (size_t i = 0; i < Array(*conditions, f).Items.size(); ++i) {
            const std::string cf = Index(f, i);
            const Node& c = Object((*conditions).Items[i], cf);
            CheckKeys(c, {"parameter", "mode", "threshold"}, cf);
            ConditionDef cond;
            cond.Parameter = String(Member(c, "parameter", cf), Join(cf, "parameter"));
            cond.Mode = ReadMode(Member(c, "mode", cf), Join(cf, "mode"));
            if (const Node* threshold = OptionalMember(c, "threshold")) {
                cond.Threshold = Number(*threshold, Join(cf, "threshold"));
            }
            def.Conditions.push_back(std::move(cond));
        }
    }
    return def;
}

} // namespace

Result<std::shared_ptr<const AnimatorController>> ParseController(std::string_view text,
                                                                  std::string_view source) {
    return Guard<std::shared_ptr<const AnimatorController>>(source, [&] {
        const Node root = ParseObject(text);
        CheckKeys(root, {"name", "parameters", "defaultState", "states", "transitions"}, "");
        ControllerDef def;
        def.Name = String(Member(root, "name", ""), "name");
        if (const Node* parameters = OptionalMember(root, "parameters")) {
            for (size_t i = 0; i < Array(*parameters, "parameters").Items.size(); ++i) {
                def.Parameters.push_back(ReadParameter((*parameters).Items[i], Index("parameters", i)));
            }
        }
        def.DefaultState = String(Member(root, "defaultState", ""), "defaultState");
        const Node& states = Array(Member(root, "states", ""), "states");
        for (size_t i = 0; i < states.Items.size(); ++i) {
            const std::string field = Index("states", i);
            const Node& s = Object(states.Items[i], field);
            CheckKeys(s, {"name", "clip", "speed"}, field);
            StateDef state;
            state.Name = String(Member(s, "name", field), Join(field, "name"));
            state.Clip = String(Member(s, "clip", field), Join(field, "clip"));
            if (const Node* speed = OptionalMember(s, "speed")) {
                state.Speed = Number(*speed, Join(field, "speed"));
            }
            def.States.push_back(std::move(state));
        }
        if (const Node* transitions = OptionalMember(root, "transitions")) {
            for (size_t i = 0; i < Array(*transitions, "transitions").Items.size(); ++i) {
                def.Transitions.push_back(ReadTransition((*transitions).Items[i], Index("transitions", i)));
            }
        }
        auto controller = AnimatorController::Create(std::move(def));
        if (!controller) {
            Fail("", controller.Error());
        }
        return controller.Value();
    });
}

Result<std::shared_ptr<const AnimatorController>> LoadController(const std::filesystem::path& file) {
    return LoadFile<std::shared_ptr<const AnimatorController>>(file, ParseController);
}

Result<std::shared_ptr<const OverrideSet>> ParseOverrideSet(std::string_view text, std::string_view source) {
    return Guard<std::shared_ptr<const OverrideSet>>(source, [&] {
        const Node root = ParseObject(text);
        CheckKeys(root, {"name", "replacements"}, "");
        auto set = std::make_shared<OverrideSet>();
        set->Name = String(Member(root, "name", ""), "name");
        const Node& replacements = Object(Member(root, "replacements", ""), "replacements");
        for (const auto& [original, replacement] : Entries(replacements)) {
            const std::string field = Join("replacements", original);
            set->Replacements.emplace(original, String(*replacement, field));
        }
        return std::shared_ptr<const OverrideSet>(std::move(set));
    });
}

Result<std::shared_ptr<const OverrideSet>> LoadOverrideSet(const std::filesystem::path& file) {
    return LoadFile<std::shared_ptr<const OverrideSet>>(file, ParseOverrideSet);
}

} // namespace Engine::Animation
