#pragma once
// Runs a parse function and turns a DataError into a failed result that names the source.
#include "engine/animation/internal/Fields.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <fmt/format.h>
#include <string_view>

namespace Engine::Animation::Fields {

template <typename T, typename Parse>
Result<T> Guard(std::string_view source, Parse&& parse) {
    try {
        return Result<T>::Success(parse());
    } catch (const DataError& e) {
        return Result<T>::Failure(fmt::format("{}: {}", source, e.Message));
    }
}

template <typename T, typename ParseText>
Result<T> LoadFile(const std::filesystem::path& file, ParseText&& parseText) {
    const auto text = ReadFile(file);
    if (!text) {
        return Result<T>::Failure(fmt::format("{}: the file can't be read", file.string()));
    }
    return parseText(*text, file.string());
}

} // namespace Engine::Animation::Fields
