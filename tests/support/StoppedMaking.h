#pragma once

#include <QString>
#include <future>
#include <thread>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/data/NewCrewFiles.h"

namespace kyttest {

// Another program making a new crew member of the name in the folder, as New makes one (a thread with a database of
// its own), stopped once its making has begun (the name held, its journal written) until Release or destruction.
class StoppedMaking {
public:
    StoppedMaking(const QString& folder, const QString& name) {
        const auto caller = std::this_thread::get_id();
        kytdb::NewCrewFiles::SetStepObserver([this, caller](kytdb::NewCrewFiles::Step step) {
            if (step != kytdb::NewCrewFiles::Step::Begun || std::this_thread::get_id() == caller) return;
            m_begun.set_value();
            m_goOn.wait();
        });
        m_maker = std::thread([folder, name] {
            kytdb::KytDatabase other;
            other.OpenDatabase(folder);
            other.Pilots()->Add(name)->Save();
            other.CloseDatabase();
        });
        m_begun.get_future().wait();
    }
    ~StoppedMaking() { Release(); }
    StoppedMaking(const StoppedMaking&) = delete;
    StoppedMaking& operator=(const StoppedMaking&) = delete;

    // Lets the making end, and waits for it.
    void Release() {
        if (!m_maker.joinable()) return;
        m_released.set_value();
        m_maker.join();
        kytdb::NewCrewFiles::SetStepObserver(nullptr);
    }

private:
    std::promise<void> m_begun;
    std::promise<void> m_released;
    std::shared_future<void> m_goOn = m_released.get_future().share();
    std::thread m_maker;
};

}  // namespace kyttest
