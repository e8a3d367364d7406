/*
 * Maps an element to its name by table index.
 */
#include "game/data/ElementType.h"

namespace Data {

std::string_view ElementName(ElementType type) {
    // A negative value wraps to a huge index, so it gives "Unknown".
    const auto index = static_cast<std::size_t>(type);
    const auto& names = Engine::Data::EnumNames<ElementType>::Names;
    return index < names.size() ? names[index] : std::string_view("Unknown");
}

} // namespace Data
