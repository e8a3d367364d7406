#pragma once
// Builds a template's prototype when its file loads (the asset database calls this for files with
// a "root" object): every field is read and every reference resolved once, here, so a bad template
// fails its load, naming file, object path and field, and never a later instantiation.
#include "engine/core/Result.h"
#include "engine/data/Asset.h"
#include "engine/data/Node.h"

#include <memory>
#include <string>

namespace Engine::Data {

struct TemplateBuilder {
    static Result<std::unique_ptr<Template>> Build(const std::string& path, const Node& root);
};

} // namespace Engine::Data
