// Mounts that belong to the test program alone. The calling thread moves
// into a mount namespace of its own whose mounts are all private, so a mount
// made there is seen by no other program and goes with the test program,
// even one that aborts before it could unmount.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

// 0 once the calling thread has its own mount namespace, else the errno of
// the refusal. Only the first call of a thread does anything.
inline int OwnMountNamespace()
{
    thread_local const int error = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return errno;
        // The copied mounts still pass mount events to those they were
        // copied from until they are made private. Inside a chroot whose
        // root is no mount (EINVAL) there is nothing above the test's
        // folders to make private; the mounts made there are then undone
        // only by whoever made them.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 && errno != EINVAL)
            return errno;
        return 0;
    }();
    return error;
}

// A refusal that means this run lacks the right to mount, as an ordinary
// user or root in a container without CAP_SYS_ADMIN, rather than a fault.
inline bool MountRightLacking(int error)
{
    return error == EPERM || error == EACCES;
}

inline std::string MountRightLackingReason(int error)
{
    return std::string("this run may not mount (") + std::strerror(error) + "); mounting needs CAP_SYS_ADMIN";
}
