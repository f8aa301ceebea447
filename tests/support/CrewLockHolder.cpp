// A second program for the tests of programs sharing a data folder: takes a crew member's lock in a folder, says
// "held" or "refused" on its standard output, and keeps the lock until its standard input closes.
#include <QCoreApplication>
#include <cstdio>

#include "kytdb/folder/CrewMemberLock.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    kytdb::CrewMemberLock lock(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    const bool held = lock.TryAcquire();
    std::fputs(held ? "held\n" : "refused\n", stdout);
    std::fflush(stdout);
    if (!held) return 1;
    char byte = 0;
    while (std::fread(&byte, 1, 1, stdin) == 1) {
    }
    return 0;
}
