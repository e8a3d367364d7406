/*
 * Sums frame times in an element that callers obtain from a factory.
 */
#include "bench/UpdateElements.h"

namespace Bench {

void CountingElement::OnSystemUpdate(float deltaTime) {
    Value += deltaTime;
}

std::unique_ptr<CountingElement> MakeCountingElement() {
    return std::make_unique<CountingElement>();
}

} // namespace Bench
