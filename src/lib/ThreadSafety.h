// Clang's thread-safety attributes: a lock is a capability, and a function that needs it says so,
// so that with -Wthread-safety a missing lock fails the build instead of a debug run. Other
// compilers see nothing.
#pragma once

#if defined(__clang__)
#define NORVEX_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define NORVEX_THREAD_ATTRIBUTE(x)
#endif

// A type whose objects are locks.
#define CAPABILITY(name) NORVEX_THREAD_ATTRIBUTE(capability(name))
// A type whose objects hold a lock for their lifetime.
#define SCOPED_CAPABILITY NORVEX_THREAD_ATTRIBUTE(scoped_lockable)
// The caller holds the lock(s) for the whole call.
#define REQUIRES(...) NORVEX_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
// The function takes the lock(s) and returns holding them.
#define ACQUIRE(...) NORVEX_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
// The function lets go of the lock(s).
#define RELEASE(...) NORVEX_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
// The function takes the lock when it returns the given value.
#define TRY_ACQUIRE(...) NORVEX_THREAD_ATTRIBUTE(try_acquire_capability(__VA_ARGS__))
// The caller must not hold the lock (the function takes it, or waits for a thread that does).
#define EXCLUDES(...) NORVEX_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))
// The returned reference is the lock named.
#define RETURN_CAPABILITY(x) NORVEX_THREAD_ATTRIBUTE(lock_returned(x))
// The data member is read and written only under the lock.
#define GUARDED_BY(x) NORVEX_THREAD_ATTRIBUTE(guarded_by(x))
// The function checks at run time that the lock is held; the analysis takes it as held after it.
#define ASSERT_CAPABILITY(x) NORVEX_THREAD_ATTRIBUTE(assert_capability(x))
// The function's body is not analysed (its locking is checked some other way).
#define NO_THREAD_SAFETY_ANALYSIS NORVEX_THREAD_ATTRIBUTE(no_thread_safety_analysis)
