#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QString>
#include <functional>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/core/KytError.h"

namespace kyttest {

// Another program that changes the data folder over and over for a while, in a process of its own, whose crew locks
// this program's do not hold: each round runs on its database object, and one refused reads the folder again. Gives
// the process's id; the process ends with 0 once at least one round went through.
inline pid_t ChangingProgram(const QString& folder, const std::function<void(kytdb::KytDatabase&)>& round,
                             int milliseconds) {
    const pid_t changer = fork();
    if (changer != 0) return changer;
    int rounds = 0;
    {
        kytdb::KytDatabase other;
        other.OpenDatabase(folder);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            try {
                round(other);
                ++rounds;
            } catch (const kytdb::KytError&) {
                try {
                    other.Refresh();
                } catch (const kytdb::KytError&) {
                }
            }
        }
        other.CloseDatabase();
    }
    _exit(rounds > 0 ? 0 : 1);
}

}  // namespace kyttest
