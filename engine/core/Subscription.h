#pragma once
// Disposable subscription handles and groups of them.
#include <memory>
#include <vector>

namespace Engine {

namespace detail {
struct SlotBase {
    bool Active = true;
    virtual ~SlotBase() = default;
};
} // namespace detail

// Move-only handle to one subscription. Disposing ends it; disposing twice, or after the stream
// is gone, does nothing. Destroying the handle disposes it, so keep it or hand it to a lifetime.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::weak_ptr<detail::SlotBase> slot) : _slot(std::move(slot)) {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            _slot = std::move(other._slot);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    void Dispose() {
        if (auto slot = _slot.lock()) {
            slot->Active = false;
        }
        _slot.reset();
    }
    bool IsActive() const {
        auto slot = _slot.lock();
        return slot && slot->Active;
    }

    // Binds the subscription to a lifetime: anything with Own(Subscription&&), such as a
    // DisposableGroup or a scene object's component.
    template <typename Lifetime>
    void AddTo(Lifetime& lifetime) && {
        lifetime.Own(std::move(*this));
    }

private:
    std::weak_ptr<detail::SlotBase> _slot;
};

// Ends every subscription added to it when disposed or destroyed. Once disposed, whatever is
// added is disposed at once, so a late subscription can't outlive its owner.
class DisposableGroup {
public:
    DisposableGroup() = default;
    DisposableGroup(const DisposableGroup&) = delete;
    DisposableGroup& operator=(const DisposableGroup&) = delete;
    ~DisposableGroup() { Dispose(); }

    void Own(Subscription&& subscription) {
        if (_disposed) {
            subscription.Dispose();
            return;
        }
        _items.push_back(std::move(subscription));
    }
    void Add(Subscription&& subscription) { Own(std::move(subscription)); }

    // Ends all subscriptions and refuses later ones.
    void Dispose() {
        _disposed = true;
        Clear();
    }
    // Ends all subscriptions but keeps accepting new ones.
    void Clear() {
        auto items = std::move(_items);
        _items.clear();
        for (auto& item : items) {
            item.Dispose();
        }
    }
    bool IsDisposed() const { return _disposed; }
    std::size_t Count() const { return _items.size(); }

private:
    std::vector<Subscription> _items;
    bool _disposed = false;
};

} // namespace Engine
