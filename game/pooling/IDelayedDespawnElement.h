#pragma once
// A second, optional contract of pooled elements that end gradually (sound objects fade out).
// The pool layer never calls it; users of such elements do.

namespace Pooling {

class IDelayedDespawnElement {
public:
    virtual ~IDelayedDespawnElement() = default;
    // If commissioned, unparent the element, keeping its world placement.
    virtual void Detach() = 0;
    // End the element's work gradually and decommission it at the end.
    virtual void DelayedDecommission() = 0;
};

} // namespace Pooling
