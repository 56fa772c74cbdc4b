#pragma once
// Routines: behaviour that waits across frames, written as C++ coroutines.
//
//   Routine Blink(Ref<GameObject> lamp) {
//       for (int i = 0; i < 3; ++i) {
//           lamp->SetActive(!lamp->ActiveSelf());
//           co_await WaitForSeconds{0.5f};
//       }
//   }
//   RoutineHandle h = component.StartRoutine(Blink(lamp));
//
// A routine is started on a component and belongs to it: its first step runs at once, inside
// StartRoutine; later steps are resumed by the frame loop. It ends when its body returns, when it
// is stopped by handle, when its component is destroyed, or when its game object is deactivated.
// Locals of a stopped routine are destroyed at once, so a routine that holds a resource releases
// it when abandoned. A routine never runs two steps in the same frame.

#include "engine/routine/Coro.h"
#include "engine/time/Clock.h"

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Routines;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind : std::uint8_t { NextFrame, Until, Predicate };
    Kind kind = Kind::NextFrame;
    Ticks until = 0;
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routines* scheduler = nullptr;
        const char* ownerName = "";  // for error messages

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// True for a routine that was made but not yet started.
    bool Valid() const { return static_cast<bool>(_handle); }

private:
    friend class Routines;
    explicit Routine(Handle h) : _handle(h) {}
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }
    Handle _handle;
};

/// Names a started routine. An empty handle names nothing; stopping it does nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

/// Resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait.kind = RoutineWait::Kind::NextFrame;
    }
    void await_resume() const noexcept {}
};

/// Resume on the first frame whose game time is at least `seconds` after the current frame's.
/// A wait of zero or less resumes on the next frame.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resume on the first later frame on which `predicate` holds (checked once per frame).
///
/// GCC 12 destroys a temporary made inside a `co_await` expression twice. A lambda that only
/// captures pointers, references or plain values takes no harm from that; one whose captures own
/// something (a shared_ptr, a string) would be released twice. Such a predicate must be a named
/// variable, and a temporary one does not compile:
///
///   auto loaded = [request] { return request->IsDone(); };
///   co_await WaitUntil{loaded};
struct WaitUntil {
    template <class F>
    explicit WaitUntil(F&& condition) : predicate(std::forward<F>(condition)) {
        static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                      "a WaitUntil predicate that owns its captures must be a named variable (see Routine.h)");
    }
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Predicate;
        w.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
