#include "kyt/app/LargePageMemory.h"

#include <unistd.h>

#include <QFile>

#include <cstdlib>

namespace kyt::LargePageMemory {
namespace {

// Large pages for the heap, and the day records' blocks (a megabyte or two each) taken from the heap instead of
// mappings of their own, too small for a large page.
constexpr char kLargePages[] = "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=67108864";

// Set for the restarted process alone: the tunables the program was given ("+" and their value, "-" for none),
// which it puts back, so that what it starts in turn (a document's viewer) keeps the C library's defaults.
constexpr char kGivenTunables[] = "KYT_GIVEN_GLIBC_TUNABLES";

void PutBack(const QByteArray& given) {
    if (given.startsWith('+')) {
        ::setenv("GLIBC_TUNABLES", given.mid(1).constData(), 1);
    } else {
        ::unsetenv("GLIBC_TUNABLES");
    }
}

// Whether the system hands out large pages to a program that asks for them: not when they are switched off, or
// where the kernel has none; a restart would then gain nothing.
bool LargePagesOffered() {
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return setting.open(QIODevice::ReadOnly) && !setting.readAll().contains("[never]");
}

bool SanitizerBuild() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

}  // namespace

QByteArray TunablesWith(const QByteArray& current) {
    if (current.contains("glibc.malloc.hugetlb=")) return current;
    if (current.isEmpty()) return kLargePages;
    return current + ':' + kLargePages;
}

void RestartWithLargePages(char** argv) {
    if (qEnvironmentVariableIsSet(kGivenTunables)) {
        // This is the restart: the C library has read its tunables already.
        PutBack(qgetenv(kGivenTunables));
        ::unsetenv(kGivenTunables);
        return;
    }
    // The sanitizers bring their own allocator, which the C library's tunables do not reach.
    if (SanitizerBuild() || !LargePagesOffered()) return;
    const QByteArray current = qgetenv("GLIBC_TUNABLES");
    const QByteArray wanted = TunablesWith(current);
    if (wanted == current) return;
    const QByteArray given = current.isNull() ? QByteArray("-") : '+' + current;
    if (::setenv(kGivenTunables, given.constData(), 1) == 0 && ::setenv("GLIBC_TUNABLES", wanted.constData(), 1) == 0) {
        ::execv("/proc/self/exe", argv);
    }
    // Not restarted: the program goes on with small pages and the environment it was given.
    PutBack(given);
    ::unsetenv(kGivenTunables);
}

}  // namespace kyt::LargePageMemory
