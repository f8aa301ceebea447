/*
 * Takes the place of C library calls on files and folders by defining functions of the same names
 * in the test binary. Apart from statx, which can answer with a made-up success, each looks up the
 * real function through dlsym, asks RefusedSteps about the name or descriptor, and either fails
 * with -1 and the given errno or passes its arguments on unchanged. The extern "C" definitions are
 * not inline, so including them from a second source file would break the link.
 */
#pragma once

// Included by one source file of a test binary: the system's calls that RefusedSteps refuses, for the whole binary.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>

#include "tests/support/RefusedSteps.h"

extern "C" int rename(const char* from, const char* to) {
    // RTLD_NEXT looks past this definition to the next one in the search order; a plain lookup by
    // name could find this function again and recurse without end. The static keeps the pointer,
    // so the lookup runs at the first call only.
    static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    // A nonzero answer is the errno value to fail with, and zero lets the call through. Only the
    // old name is asked about, not the new one; AT_FDCWD marks it as relative to the working
    // directory.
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
    // The flags are not part of the question, so removing a file and removing a folder
    // (AT_REMOVEDIR) are asked about alike.
    if (const int refused = kyttest::RefusedSteps::RefusalOf(folder, name)) {
        errno = refused;
        return -1;
    }
    return real(folder, name, flags);
}

extern "C" int statx(int folder, const char* name, int flags, unsigned int mask, struct statx* info) {
    static const auto real =
        reinterpret_cast<int (*)(int, const char*, int, unsigned int, struct statx*)>(dlsym(RTLD_NEXT, "statx"));
    // Both conditions are needed: without the force-sync flag the call goes to the system even for
    // a remembered name. The folder descriptor plays no part in the match.
    if ((flags & AT_STATX_FORCE_SYNC) != 0 && kyttest::RefusedSteps::Remembered(name)) {
        *info = {};
        // The mask tells the caller which fields hold: type and mode only. The rest, such as size
        // and times, stay zero from the reset above. The system is not asked, so the answer is the
        // same whether or not the file exists.
        info->stx_mask = STATX_TYPE | STATX_MODE;
        info->stx_mode = S_IFREG | 0644;
        return 0;
    }
    return real(folder, name, flags, mask, info);
}

// The making of folders, refused apart (RefusedFolders).
extern "C" int mkdir(const char* path, mode_t mode) {
    static const auto real = reinterpret_cast<int (*)(const char*, mode_t)>(dlsym(RTLD_NEXT, "mkdir"));
    if (const int refused = kyttest::RefusedSteps::FolderRefusalOf(AT_FDCWD, path)) {
        errno = refused;
        return -1;
    }
    return real(path, mode);
}

extern "C" int mkdirat(int folder, const char* name, mode_t mode) {
    static const auto real = reinterpret_cast<int (*)(int, const char*, mode_t)>(dlsym(RTLD_NEXT, "mkdirat"));
    if (const int refused = kyttest::RefusedSteps::FolderRefusalOf(folder, name)) {
        errno = refused;
        return -1;
    }
    return real(folder, name, mode);
}

// The opening of folders (RefusedFolderOpens) and of files (RefusedOpens), each refused apart.
inline int OpenRefusal(int folder, const char* name, int flags) {
    // The second question is asked only when this one gave zero, so an open refused here never
    // reaches OpenRefusalOf.
    if (const int refused = kyttest::RefusedSteps::FolderOpenRefusalOf(folder, name, flags)) return refused;
    return kyttest::RefusedSteps::OpenRefusalOf(folder, name, flags);
}

template <const char* kName>
int OpenOrRefuse(const char* path, int flags, mode_t mode) {
    // The type keeps the ellipsis because the real function is variadic, and calling it through a
    // fixed-argument type would be undefined. Each kName has its own instantiation, and so its own
    // pointer.
    static const auto real = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, kName));
    if (const int refused = OpenRefusal(AT_FDCWD, path, flags)) {
        errno = refused;
        return -1;
    }
    return real(path, flags, mode);
}

template <const char* kName>
int OpenAtOrRefuse(int folder, const char* name, int flags, mode_t mode) {
    static const auto real = reinterpret_cast<int (*)(int, const char*, int, ...)>(dlsym(RTLD_NEXT, kName));
    if (const int refused = OpenRefusal(folder, name, flags)) {
        errno = refused;
        return -1;
    }
    return real(folder, name, flags, mode);
}

// The mode that follows the flags, where they may make a file (O_TMPFILE holds O_DIRECTORY's bit, which alone makes
// none).
#define KYTTEST_OPEN_MODE(flags)                                      \
    mode_t mode = 0;                                                  \
    if (((flags)&O_CREAT) != 0 || ((flags)&O_TMPFILE) == O_TMPFILE) { \
        va_list arguments;                                            \
        va_start(arguments, flags);                                   \
        mode = static_cast<mode_t>(va_arg(arguments, unsigned int));  \
        va_end(arguments);                                            \
    }

// Named arrays with static storage, since a string literal cannot be a template argument.
inline constexpr char kOpen[] = "open";
inline constexpr char kOpen64[] = "open64";
inline constexpr char kOpenAt[] = "openat";
inline constexpr char kOpenAt64[] = "openat64";

extern "C" int open(const char* path, int flags, ...) {
    // Declares the mode used below, and must expand in the variadic function itself, as va_start
    // needs its last named parameter. With O_RDONLY the mode stays 0, as reading an argument that
    // was not passed would be undefined; with O_WRONLY | O_CREAT and 0644 it becomes 0644.
    KYTTEST_OPEN_MODE(flags)
    return OpenOrRefuse<kOpen>(path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
    KYTTEST_OPEN_MODE(flags)
    return OpenOrRefuse<kOpen64>(path, flags, mode);
}

extern "C" int openat(int folder, const char* name, int flags, ...) {
    KYTTEST_OPEN_MODE(flags)
    return OpenAtOrRefuse<kOpenAt>(folder, name, flags, mode);
}

extern "C" int openat64(int folder, const char* name, int flags, ...) {
    KYTTEST_OPEN_MODE(flags)
    return OpenAtOrRefuse<kOpenAt64>(folder, name, flags, mode);
}

#undef KYTTEST_OPEN_MODE

// A sync of a file's bytes, and of them with its times (fsync), refused alike.
template <const char* kName>
int SyncOrRefuse(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, kName));
    if (const int refused = kyttest::RefusedSteps::SyncRefusalOf(fd)) {
        errno = refused;
        return -1;
    }
    return real(fd);
}

inline constexpr char kFsync[] = "fsync";
inline constexpr char kFdatasync[] = "fdatasync";

extern "C" int fsync(int fd) {
    return SyncOrRefuse<kFsync>(fd);
}

extern "C" int fdatasync(int fd) {
    return SyncOrRefuse<kFdatasync>(fd);
}

// Writes of files (RefusedWrites), refused apart.
extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    static const auto real = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
    // Decided from the descriptor alone, before any byte goes out, so a refused call never leaves
    // part of its bytes behind.
    if (const int refused = kyttest::RefusedSteps::WriteRefusalOf(fd)) {
        errno = refused;
        return -1;
    }
    return real(fd, bytes, count);
}

template <const char* kName>
ssize_t WriteAtOrRefuse(int fd, const void* bytes, size_t count, off_t offset) {
    static const auto real = reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(dlsym(RTLD_NEXT, kName));
    if (const int refused = kyttest::RefusedSteps::WriteRefusalOf(fd)) {
        errno = refused;
        return -1;
    }
    return real(fd, bytes, count, offset);
}

inline constexpr char kPwrite[] = "pwrite";
inline constexpr char kPwrite64[] = "pwrite64";

// A binary that stands in for pwrite itself (a disk that fills up) defines KYTTEST_OWN_PWRITE before the include, and
// asks WriteRefusalOf in its own.
#ifndef KYTTEST_OWN_PWRITE
extern "C" ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
    return WriteAtOrRefuse<kPwrite>(fd, bytes, count, offset);
}
#endif

// Stays defined under KYTTEST_OWN_PWRITE too, since that guard covers pwrite alone.
extern "C" ssize_t pwrite64(int fd, const void* bytes, size_t count, off_t offset) {
    return WriteAtOrRefuse<kPwrite64>(fd, bytes, count, offset);
}
