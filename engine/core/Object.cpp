/*
 * Each object's id resolves until its base destructor runs.
 */
#include "engine/core/Object.h"

namespace Engine {

Object::Object() : _id(_ids.Add(this)) {}

Object::~Object() {
    _ids.RemoveAt(_id.Index);
}

} // namespace Engine
