// Preloaded into a program under fiu-run (LD_PRELOAD): failure points for
// the file calls that libfiu's own POSIX library leaves alone (openat,
// fstatat, faccessat, linkat, renameat, fchown, fchmod, flock), named as
// libfiu names its own, and one chosen call failed on purpose:
//
//   TINTWR_FAIL_CALL="POINT N ERRNO"  fails call N (counted from 0) of POINT,
//                                     any point libfiu knows, with ERRNO
//   TINTWR_FAIL_REPORT=FILE           gets one line when it does: the point,
//                                     N, and whether a rename had already
//                                     succeeded ("renamed=0" or "renamed=1")
//
// The report is written with raw system calls, so that it is neither failed
// nor counted itself.

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <fiu-control.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// The failure points are compiled in (libfiu's macros are empty without it).
#define FIU_ENABLE 1
#include <fiu.h>

namespace {

// Plain data: set up before any constructor of this library runs.
char g_point[128];
long g_failCall = -1;
std::atomic<long> g_calls{0};
std::atomic<bool> g_renamed{false};

void Report(long call)
{
    const char* path = std::getenv("TINTWR_FAIL_REPORT");
    if (!path)
        return;
    char line[256];
    const int n = std::snprintf(line, sizeof line, "%s %ld renamed=%d\n", g_point, call, g_renamed ? 1 : 0);
    const long fd = ::syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    (void)::syscall(SYS_write, fd, line, std::size_t(n));
    (void)::syscall(SYS_close, fd);
}

int FailChosenCall(const char*, int*, void**, unsigned*)
{
    const long call = g_calls++;
    if (call != g_failCall)
        return 0;
    Report(call);
    return 1;
}

__attribute__((constructor)) void Arm()
{
    const char* spec = std::getenv("TINTWR_FAIL_CALL");
    if (!spec)
        return;
    long call = 0;
    long err = 0;
    if (std::sscanf(spec, "%127s %ld %ld", g_point, &call, &err) != 3)
        return;
    g_failCall = call;
    fiu_init(0);
    fiu_enable_external(g_point, 1, reinterpret_cast<void*>(err), 0, FailChosenCall);
}

// Whether the call fails here; errno is then what the failure point carries.
bool Fails(const char* point)
{
    if (!fiu_fail(point))
        return false;
    const auto err = reinterpret_cast<std::intptr_t>(fiu_failinfo());
    errno = err != 0 ? int(err) : EIO;
    return true;
}

template <class Fn>
Fn Next(const char* name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int openat(int dirFd, const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (Fails("posix/io/oc/openat"))
        return -1;
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
    return next(dirFd, path, flags, mode);
}

int fstatat(int dirFd, const char* path, struct stat* st, int flags)
{
    if (Fails("posix/io/stat/fstatat"))
        return -1;
    static const auto next = Next<int (*)(int, const char*, struct stat*, int)>("fstatat");
    return next(dirFd, path, st, flags);
}

int faccessat(int dirFd, const char* path, int mode, int flags)
{
    if (Fails("posix/io/stat/faccessat"))
        return -1;
    static const auto next = Next<int (*)(int, const char*, int, int)>("faccessat");
    return next(dirFd, path, mode, flags);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    if (Fails("posix/io/dir/linkat"))
        return -1;
    static const auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return next(fromDir, from, toDir, to, flags);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    if (Fails("posix/io/dir/renameat"))
        return -1;
    static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
    const int rc = next(fromDir, from, toDir, to);
    if (rc == 0)
        g_renamed = true;
    return rc;
}

int fchown(int fd, uid_t owner, gid_t group)
{
    if (Fails("posix/io/perm/fchown"))
        return -1;
    static const auto next = Next<int (*)(int, uid_t, gid_t)>("fchown");
    return next(fd, owner, group);
}

int fchmod(int fd, mode_t mode)
{
    if (Fails("posix/io/perm/fchmod"))
        return -1;
    static const auto next = Next<int (*)(int, mode_t)>("fchmod");
    return next(fd, mode);
}

int flock(int fd, int operation)
{
    if (Fails("posix/io/lock/flock"))
        return -1;
    static const auto next = Next<int (*)(int, int)>("flock");
    return next(fd, operation);
}

} // extern "C"
