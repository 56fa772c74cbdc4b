#pragma once
// Weak handles to engine objects.
//
// Every engine object (game object, component) carries a lifetime token. A `Ref<T>` remembers the
// object and a weak view of its token, so once the object is gone the handle reads as empty instead
// of dangling. Copying an object gives the copy a token of its own.

#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) : Tracked() {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() { _ended.fetch_add(1, std::memory_order_relaxed); }

    /// The token whose expiry tells weak handles that this object is gone.
    const std::shared_ptr<const void>& LifetimeToken() const { return _token; }

    /// How many tracked objects have ended so far. While it stays the same, every handle that
    /// was found alive is still alive, so systems that hold many handles can skip re-checking them.
    static std::uint64_t EndedCount() { return _ended.load(std::memory_order_relaxed); }

private:
    std::shared_ptr<const void> _token = std::make_shared<char>(0);
    static inline std::atomic<std::uint64_t> _ended{0};
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object) {
        if (object) _life = object->LifetimeToken();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or null once it has been destroyed (or if the handle was never set).
    T* Get() const { return _life.expired() ? nullptr : _object; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Ref(); }

private:
    T* _object = nullptr;
    std::weak_ptr<const void> _life;
};

}  // namespace engine
