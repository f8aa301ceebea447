#pragma once

// Included by one source file of a test binary: the system's calls that RefusedSteps refuses, for the whole binary.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "tests/support/RefusedSteps.h"

extern "C" int rename(const char* from, const char* to) {
    static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    if (const int refused = kyttest::RefusedSteps::RefusalOf(AT_FDCWD, from)) {
        errno = refused;
        return -1;
    }
    return real(from, to);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static const auto real =
        reinterpret_cast<int (*)(int, const char*, int, const char*)>(dlsym(RTLD_NEXT, "renameat"));
    if (const int refused = kyttest::RefusedSteps::RefusalOf(fromFolder, from)) {
        errno = refused;
        return -1;
    }
    return real(fromFolder, from, toFolder, to);
}

extern "C" int unlinkat(int folder, const char* name, int flags) {
    static const auto real = reinterpret_cast<int (*)(int, const char*, int)>(dlsym(RTLD_NEXT, "unlinkat"));
    if (const int refused = kyttest::RefusedSteps::RefusalOf(folder, name)) {
        errno = refused;
        return -1;
    }
    return real(folder, name, flags);
}

extern "C" int statx(int folder, const char* name, int flags, unsigned int mask, struct statx* info) {
    static const auto real =
        reinterpret_cast<int (*)(int, const char*, int, unsigned int, struct statx*)>(dlsym(RTLD_NEXT, "statx"));
    if ((flags & AT_STATX_FORCE_SYNC) != 0 && kyttest::RefusedSteps::Remembered(name)) {
        *info = {};
        info->stx_mask = STATX_TYPE | STATX_MODE;
        info->stx_mode = S_IFREG | 0644;
        return 0;
    }
    return real(folder, name, flags, mask, info);
}

extern "C" int fsync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (const int refused = kyttest::RefusedSteps::SyncRefusalOf(fd)) {
        errno = refused;
        return -1;
    }
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    if (const int refused = kyttest::RefusedSteps::SyncRefusalOf(fd)) {
        errno = refused;
        return -1;
    }
    return real(fd);
}
