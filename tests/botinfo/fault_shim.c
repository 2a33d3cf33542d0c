// Faults on demand in a program started with LD_PRELOAD set to this library: the system
// calls botinfo's file code makes fail, or the world changes under it, as the variable
// KOLVANE_FAULTS says. Its rules, separated by commas, each CALL=WHAT@WHEN:
//   read=EIO@2        the 2nd read fails with EIO (also EINTR, EAGAIN, ENOSPC by name)
//   fsync=EIO@1       likewise for write, fsync, close, renameat2, link
//   close=EIO@excl    the close of the file last opened with O_EXCL fails (it is closed)
//   renameat2=appear@1  a file (holding "appeared") is made at the new name first
//   link=appear@1     the same for link
//   fsync=SIGTERM@1   the process gets the signal there (also SIGINT, SIGHUP)
// A call without a rule, or at another time, is the system's own.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kNone, kErrno, kAppear, kSignal };

struct Rule {
    int what;   // kNone when the call has no rule
    int value;  // the errno or the signal
    long when;  // the call's number, from 1; 0 with "excl"
};

static struct Rule RuleFor(const char* call) {
    struct Rule rule = {kNone, 0, 0};
    const char* spec = getenv("KOLVANE_FAULTS");
    const size_t n = strlen(call);
    for (const char* p = spec; p && *p;) {
        const char* end = strchr(p, ',');
        if (!end) end = p + strlen(p);
        if ((size_t)(end - p) > n && strncmp(p, call, n) == 0 && p[n] == '=') {
            char what[32] = {0};
            const char* at = memchr(p, '@', (size_t)(end - p));
            if (at && (size_t)(at - p - n - 1) < sizeof what) {
                memcpy(what, p + n + 1, (size_t)(at - p - n - 1));
                rule.when = strncmp(at + 1, "excl", 4) == 0 ? 0 : strtol(at + 1, NULL, 10);
                static const struct {
                    const char* name;
                    int what, value;
                } kNames[] = {{"EIO", kErrno, EIO},         {"EINTR", kErrno, EINTR},
                              {"EAGAIN", kErrno, EAGAIN},   {"ENOSPC", kErrno, ENOSPC},
                              {"EINVAL", kErrno, EINVAL},   {"appear", kAppear, 0},
                              {"SIGTERM", kSignal, SIGTERM}, {"SIGINT", kSignal, SIGINT},
                              {"SIGHUP", kSignal, SIGHUP}};
                for (size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i)
                    if (strcmp(what, kNames[i].name) == 0) rule.what = kNames[i].what, rule.value = kNames[i].value;
            }
            return rule;
        }
        p = *end ? end + 1 : end;
    }
    return rule;
}

// Whether the rule applies to this call, the count-th of its kind.
static int Now(const struct Rule* rule, long count) { return rule->what != kNone && rule->when == count; }

static int Fault(const struct Rule* rule) {
    if (rule->what == kSignal) {
        raise(rule->value);
        return 0;
    }
    errno = rule->value;
    return -1;
}

static void Appear(const char* path) {
    static int (*real_open)(const char*, int, ...);
    if (!real_open) real_open = dlsym(RTLD_NEXT, "open");
    const int fd = real_open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
        static ssize_t (*real_write)(int, const void*, size_t);
        if (!real_write) real_write = dlsym(RTLD_NEXT, "write");
        if (real_write(fd, "appeared", 8) != 8) abort();
        static int (*real_close)(int);
        if (!real_close) real_close = dlsym(RTLD_NEXT, "close");
        real_close(fd);
    }
}

static int lastExclusive = -1;

ssize_t read(int fd, void* buf, size_t size) {
    static ssize_t (*real)(int, void*, size_t);
    static long count;
    if (!real) real = dlsym(RTLD_NEXT, "read");
    const struct Rule rule = RuleFor("read");
    if (Now(&rule, ++count) && rule.what == kErrno) return Fault(&rule);
    return real(fd, buf, size);
}

ssize_t write(int fd, const void* buf, size_t size) {
    static ssize_t (*real)(int, const void*, size_t);
    static long count;
    if (!real) real = dlsym(RTLD_NEXT, "write");
    const struct Rule rule = RuleFor("write");
    if (Now(&rule, ++count) && rule.what == kErrno) return Fault(&rule);
    return real(fd, buf, size);
}

int fsync(int fd) {
    static int (*real)(int);
    static long count;
    if (!real) real = dlsym(RTLD_NEXT, "fsync");
    const struct Rule rule = RuleFor("fsync");
    if (Now(&rule, ++count) && Fault(&rule) < 0) return -1;
    return real(fd);
}

int close(int fd) {
    static int (*real)(int);
    static long count;
    if (!real) real = dlsym(RTLD_NEXT, "close");
    const struct Rule rule = RuleFor("close");
    ++count;
    const int exclusive = fd == lastExclusive;
    if (exclusive) lastExclusive = -1;
    if ((rule.when == 0 && exclusive && rule.what == kErrno) || (rule.when != 0 && Now(&rule, count))) {
        real(fd);
        return Fault(&rule);
    }
    return real(fd);
}

static int OpenWith(const char* name, const char* path, int flags, mode_t mode) {
    int (*real)(const char*, int, ...) = dlsym(RTLD_NEXT, name);
    const int fd = real(path, flags, mode);
    if (fd >= 0 && (flags & O_EXCL)) lastExclusive = fd;
    return fd;
}

int open(const char* path, int flags, ...) {
    va_list a;
    va_start(a, flags);
    const mode_t mode = (flags & O_CREAT) ? va_arg(a, mode_t) : 0;
    va_end(a);
    return OpenWith("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list a;
    va_start(a, flags);
    const mode_t mode = (flags & O_CREAT) ? va_arg(a, mode_t) : 0;
    va_end(a);
    return OpenWith("open64", path, flags, mode);
}

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned flags) {
    static int (*real)(int, const char*, int, const char*, unsigned);
    static long count;
    if (!real) real = dlsym(RTLD_NEXT, "renameat2");
    const struct Rule rule = RuleFor("renameat2");
    if (Now(&rule, ++count)) {
        if (rule.what == kAppear) Appear(newpath);
        else if (Fault(&rule) < 0) return -1;
    }
    return real(olddirfd, oldpath, newdirfd, newpath, flags);
}

int link(const char* oldpath, const char* newpath) {
    static int (*real)(const char*, const char*);
    static long count;
    if (!real) real = dlsym(RTLD_NEXT, "link");
    const struct Rule rule = RuleFor("link");
    if (Now(&rule, ++count)) {
        if (rule.what == kAppear) Appear(newpath);
        else if (Fault(&rule) < 0) return -1;
    }
    return real(oldpath, newpath);
}
