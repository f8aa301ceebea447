#pragma once

#include <QByteArray>

// The day records of a large data folder (hundreds of megabytes for 200 crew members with 20 years each) are
// read into fresh memory at every start, and on some machines, virtual ones above all, each page of fresh memory
// costs the system a fault of its own: most of the start's time. The C library hands out memory in large
// (2 MiB) pages when its tunables ask for it (GLIBC_TUNABLES, read only as a process starts), which takes one
// fault where 512 small pages took one each. So the program starts itself again, once, with them set.
namespace kyt::LargePageMemory {

// The GLIBC_TUNABLES value that asks for large pages, given the one the process was started with; the same value
// when it already says how the C library's heap uses large pages (the user's choice, or a start made here).
QByteArray TunablesWith(const QByteArray& current);

// Starts the program again in place (the same process, arguments and environment) with the tunables set, unless
// they are set already; returns only when it did not (a sanitizer build, or a failed exec: the program goes on
// with small pages), or in the restarted program, which puts the environment back as it was given. Call first in
// main, before any thread or window exists.
void RestartWithLargePages(char** argv);

}  // namespace kyt::LargePageMemory
