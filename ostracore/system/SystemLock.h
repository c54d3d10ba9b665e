#pragma once
// The lock an interface call takes on its audio system (the rule is in
// ostracore.h). The thread that renders a system makes nearly all of its
// calls and never races its own render, and the caller keeps every other
// thread's calls away from them, so that thread goes without the mutex.
// Every other thread takes the mutex that the render holds.
#include <cassert>
#include <mutex>

#include "system/AudioSystem.h"

namespace oc {

class SystemLock {
public:
    explicit SystemLock(AudioSystem& system)
    {
        std::mutex& mutex = system.Mutex();
        if (!system.RendersOnThisThread()) {
            mutex.lock();
            mutex_ = &mutex;
            return;
        }
#ifndef NDEBUG
        // Held for the call, so that a caller breaking the rule is caught
        // here whenever its call comes first.
        const bool alone = mutex.try_lock();
        assert(alone && "another thread called into the audio system while its render thread was calling");
        if (alone)
            mutex_ = &mutex;
#endif
    }
    ~SystemLock()
    {
        if (mutex_)
            mutex_->unlock();
    }
    SystemLock(const SystemLock&) = delete;
    SystemLock& operator=(const SystemLock&) = delete;

private:
    std::mutex* mutex_ = nullptr;
};

// Makes `call(args...)` under the system's lock from any thread but the one
// that renders the system; kept out of line, so that the setters' path on
// the rendering thread builds no frame for the lock object and its undoing.
template <class Call, class... Args>
[[gnu::noinline, gnu::cold]] auto CallLockedOffRenderThread(AudioSystem& system, Call call, Args... args)
    -> decltype(call(args...))
{
    SystemLock lock(system);
    return call(args...);
}

// Makes `call(args...)` under the system's lock, for the setters and checks
// the engine calls at every model update from the rendering thread. There a release
// build needs no lock object, so the call goes straight through as the last
// thing the setter does (a jump, with nothing to undo after it, no
// registers to save before it and the arguments where they came in); a
// debug build takes the lock to catch a caller breaking the rule. `call`
// captures nothing: what it needs comes as `args`, in registers.
template <class Call, class... Args>
inline auto CallLocked(AudioSystem& system, Call call, Args... args) -> decltype(call(args...))
{
#ifdef NDEBUG
    if (system.RendersOnThisThread()) [[likely]]
        return call(args...);
#endif
    return CallLockedOffRenderThread(system, call, args...);
}

} // namespace oc
