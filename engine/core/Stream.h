#pragma once
// Typed multicast event streams.
//
// Delivery rules:
//  - Publish is synchronous: every subscriber runs, in subscription order, before Publish returns.
//  - Publishing is re-entrant: a subscriber may publish (on this or any stream); the nested delivery
//    completes before the outer one goes on.
//  - A subscriber added during a delivery is not called by that delivery.
//  - A subscriber disposed during a delivery is not called after its disposal.
//  - A disposed subscriber's handler (and what it captured) is released when the outermost delivery
//    that comes across it ends, or when a subscribe needs the room.
// Publishing allocates nothing; subscribing allocates one slot.
#include "engine/core/Subscription.h"

#include <cassert>
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// The payload of a stream that carries no value.
struct Unit {
    friend bool operator==(Unit, Unit) = default;
};

template <typename T>
class Stream {
public:
    using Handler = std::function<void(const T&)>;

    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream() {
        for (DeliveryFrame* f = _delivery; f != nullptr; f = f->Outer) {
            f->StreamDestroyed = true;
        }
    }

    // Accepts handlers taking the payload, or taking nothing.
    template <typename F>
    Subscription Subscribe(F&& handler) {
        if constexpr (std::is_invocable_v<F&, const T&>) {
            return Add(Handler(std::forward<F>(handler)));
        } else {
            static_assert(std::is_invocable_v<F&>, "handler must take the payload or nothing");
            return Add(Handler([h = std::forward<F>(handler)](const T&) mutable { h(); }));
        }
    }

    void Publish(const T& value) {
        DeliveryFrame frame(*this);
        const std::size_t count = _slots.size(); // later subscribers wait for the next delivery
        for (std::size_t i = 0; i < count; ++i) {
            Slot* slot = _slots[i].get(); // slots don't move or die while a delivery runs
            if (!slot->Active) {
                frame.SawInactive = true;
                continue;
            }
            slot->Fn(value); // if it throws, ~DeliveryFrame still puts the stream back in order
            if (frame.StreamDestroyed) {
                return; // a handler destroyed this stream; touch nothing more
            }
        }
    }
    void Publish() requires std::same_as<T, Unit> { Publish(Unit{}); }

    // Active subscribers (disposed ones still waiting to be swept are not counted).
    std::size_t SubscriberCount() const {
        std::size_t n = 0;
        for (const auto& slot : _slots) {
            n += slot->Active ? 1 : 0;
        }
        return n;
    }

private:
    struct Slot : detail::SlotBase {
        explicit Slot(Handler fn) : Fn(std::move(fn)) {}
        Handler Fn;
    };
    // One delivery in progress; nested deliveries chain through Outer. Leaving it, normally or by an
    // exception, puts the stream back as it was and, when outermost, sweeps disposed slots.
    struct DeliveryFrame {
        explicit DeliveryFrame(Stream& owner) : Owner(owner), Outer(owner._delivery) {
            owner._delivery = this;
        }
        DeliveryFrame(const DeliveryFrame&) = delete;
        DeliveryFrame& operator=(const DeliveryFrame&) = delete;
        ~DeliveryFrame() {
            if (StreamDestroyed) {
                return;
            }
            Owner._delivery = Outer;
            if (Outer != nullptr) {
                // A disposed slot seen here may lie behind the outer delivery's position, where
                // that delivery won't see it: it sweeps on this one's behalf.
                Outer->SawInactive = Outer->SawInactive || SawInactive;
            } else if (SawInactive) {
                Owner.Compact();
            }
        }
        Stream& Owner;
        DeliveryFrame* Outer;
        bool StreamDestroyed = false;
        bool SawInactive = false;
    };

    Subscription Add(Handler fn) {
        assert(fn && "Stream::Subscribe: empty handler");
        if (_delivery == nullptr && _slots.size() == _slots.capacity()) {
            Compact(); // sweep disposed slots before growing
        }
        auto slot = std::make_shared<Slot>(std::move(fn));
        _slots.push_back(slot);
        return Subscription(std::weak_ptr<detail::SlotBase>(slot));
    }

    void Compact() {
        std::erase_if(_slots, [](const std::shared_ptr<Slot>& s) { return !s->Active; });
    }

    std::vector<std::shared_ptr<Slot>> _slots;
    DeliveryFrame* _delivery = nullptr;
};

// A value with a change stream: a new subscriber gets the current value at once, and later only
// values that differ from the previous one.
template <typename T>
class ValueStream {
public:
    ValueStream() = default;
    explicit ValueStream(T initial) : _value(std::move(initial)) {}

    const T& Value() const { return _value; }
    void SetValue(const T& value) {
        if (value == _value) {
            return;
        }
        _value = value;
        _changes.Publish(_value);
    }
    // Publishes the current value again, changed or not.
    void Republish() { _changes.Publish(_value); }

    template <typename F>
    Subscription Subscribe(F&& handler) {
        auto subscription = _changes.Subscribe(handler);
        if constexpr (std::is_invocable_v<F&, const T&>) {
            handler(_value);
        } else {
            handler();
        }
        return subscription;
    }
    std::size_t SubscriberCount() const { return _changes.SubscriberCount(); }

private:
    T _value{};
    Stream<T> _changes;
};

} // namespace Engine
