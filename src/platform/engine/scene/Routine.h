#pragma once

#include <coroutine>
#include <memory>
#include <utility>

namespace ferro {

class Component;
class RoutineRun;

/// Something that ends in a later frame, such as a background load. A routine awaits a shared pointer to it.
class Operation {
public:
    virtual ~Operation() = default;
    virtual bool IsDone() const = 0;
};

/// A routine that was started. Dropping the handle does not stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsRunning() const;
    /// Ends the routine where it waits; from inside its own step, where it next waits. Harmless when it has ended.
    void Stop() const;

private:
    friend class Routine;
    friend class RoutineScheduler;

    explicit RoutineHandle(std::shared_ptr<RoutineRun> run) : mRun(std::move(run)) {}

    std::shared_ptr<RoutineRun> mRun;
};

/// Waits for that many frames.
struct Frames {
    explicit Frames(int count) : count(count) {}
    int count;
};

struct NextFrame : Frames {
    NextFrame() : Frames(1) {}
};

/// Waits for that much game time, and at least for the next frame.
struct Seconds {
    explicit Seconds(float seconds) : seconds(seconds) {}
    float seconds;
};

/// Waits until the cameras have drawn.
struct EndOfFrame {};

/// A function that runs a step a frame. It can `co_await` the four types above, an Operation, a RoutineHandle, or
/// another Routine, which then runs as a part of it. What is already over is not waited for.
///
/// Take parameters by value, and never make a capturing lambda a routine: both would dangle after the first wait.
/// An exception is logged and ends only the function that it leaves.
class [[nodiscard]] Routine {
public:
    class promise_type;

    Routine(Routine&& other) noexcept : mFrame(std::exchange(other.mFrame, {})) {}
    ~Routine() {
        if (mFrame) mFrame.destroy();
    }

private:
    friend class RoutineRun;

    struct Suspension : std::suspend_always {
        bool goOn;
        bool await_ready() const noexcept { return goOn; }
    };

    explicit Routine(std::coroutine_handle<promise_type> frame) : mFrame(frame) {}

    static std::shared_ptr<const Operation> AsOperation(const RoutineHandle& routine);

    std::coroutine_handle<promise_type> mFrame;
};

class Routine::promise_type {
public:
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    Suspension await_transform(Frames wait);
    Suspension await_transform(Seconds wait);
    Suspension await_transform(EndOfFrame);
    Suspension await_transform(std::shared_ptr<const Operation> operation);
    Suspension await_transform(const RoutineHandle& other) { return await_transform(AsOperation(other)); }
    Suspension await_transform(Routine&& part);

private:
    friend class RoutineRun;

    RoutineRun* mRun = nullptr;
};

/// Steps the routines. Game code starts them on a component instead: see Behaviour::StartRoutine.
class RoutineScheduler {
public:
    enum class Pass { Frame, EndOfFrame };

    /// Without an owner the routine runs until it ends, is stopped, or the program quits.
    static RoutineHandle Start(Routine routine, const Component* owner = nullptr);
    static void StopAllOf(const Component& owner);
    static void StopAll();
    static void Run(Pass pass);
};

}  // namespace ferro
