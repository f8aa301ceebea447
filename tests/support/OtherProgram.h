#pragma once

#include <QString>
#include <functional>
#include <thread>

#include "kytdb/api/KytDatabase.h"

namespace kyttest {

// Runs the work as another program on the same data folder would, on the folder as its files are now: the
// library's state is per thread, so a thread of its own with its own database object stands for the program.
inline void OtherProgram(const QString& folder, const std::function<void(kytdb::KytDatabase&)>& work) {
    std::thread([&] {
        kytdb::KytDatabase other;
        other.OpenDatabase(folder);
        work(other);
        other.CloseDatabase();
    }).join();
}

}  // namespace kyttest
