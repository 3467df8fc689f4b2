#pragma once

#include <mutex>

namespace Kalvex {
namespace Bench {

// A member as it is now, read under the lock that guards it, for the
// one-line getters of the bench's thread-safe objects.
template <typename Mutex, typename T>
T Locked(Mutex& mutex, const T& member)
{
    std::lock_guard<Mutex> lock(mutex);
    return member;
}

// What action gives or does, under the lock: a one-line question or setter.
template <typename Mutex, typename Action>
auto UnderLock(Mutex& mutex, Action action)
{
    std::lock_guard<Mutex> lock(mutex);
    return action();
}

} // namespace Bench
} // namespace Kalvex
