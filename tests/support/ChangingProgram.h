#pragma once

#include <signal.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <atomic>
#include <functional>
#include <new>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"

namespace kyttest {

// Another program that changes the data folder over and over, in a process of its own, whose crew locks this
// program's do not hold: each round runs on its database object, and one refused reads the folder again. It goes on
// until the rounds asked for went through and this program told of the readings asked for, however slow the
// machine is, so that the readings fall among its changes; a bound of refused tries far above any machine's need ends
// one that is refused for good. What it did is counted in memory both processes share.
class ChangingProgram {
public:
    using Round = std::function<void(kytdb::KytDatabase&)>;

    // Refused tries allowed for each round asked for.
    static constexpr int kRefusalsPerRound = 1000;

    ChangingProgram(const QString& folder, const Round& round, int rounds, int readings)
        : m_counts(Shared()), m_rounds(rounds), m_readings(readings) {
        if (m_counts == nullptr) return;
        m_pid = fork();
        if (m_pid == 0) Run(folder, round);
    }
    ~ChangingProgram() {
        if (Running()) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_counts != nullptr) munmap(m_counts, sizeof(Counts));
    }
    ChangingProgram(const ChangingProgram&) = delete;
    ChangingProgram& operator=(const ChangingProgram&) = delete;

    bool Started() const { return m_pid > 0; }
    // This program read the folder once more beside the changes.
    void Read() { ++m_counts->readings; }
    // Whether it still changes the folder; once it ended, Ended() tells how.
    bool Running() {
        if (m_pid <= 0 || m_ended) return false;
        m_ended = waitpid(m_pid, &m_status, WNOHANG) == m_pid;
        return !m_ended;
    }
    // Waits for its end: true when the rounds asked for went through, and this program told of its readings.
    bool Ended() {
        if (Running()) m_ended = waitpid(m_pid, &m_status, 0) == m_pid;
        return m_ended && WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0;
    }
    int RoundsDone() const { return m_counts->rounds.load(); }
    int Refused() const { return m_counts->refused.load(); }

private:
    struct Counts {
        std::atomic<int> rounds{0};
        std::atomic<int> refused{0};
        std::atomic<int> readings{0};
    };

    static Counts* Shared() {
        void* memory = mmap(nullptr, sizeof(Counts), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        return memory == MAP_FAILED ? nullptr : new (memory) Counts;
    }

    // The process's whole life: it never returns into the test's code.
    [[noreturn]] void Run(const QString& folder, const Round& round) {
        bool done = false;
        try {
            kytdb::KytDatabase other;
            other.OpenDatabase(folder);
            const int refusalsAtMost = kRefusalsPerRound * m_rounds;
            // It ends after a round that went through, so that the folder is as a whole round leaves it.
            while (!done && m_counts->refused < refusalsAtMost)
                done = TryRound(other, round) && m_counts->rounds >= m_rounds && m_counts->readings >= m_readings;
            other.CloseDatabase();
        } catch (const kytdb::KytError&) {
            _exit(2);
        }
        _exit(done ? 0 : 1);
    }

    // True when the round went through.
    bool TryRound(kytdb::KytDatabase& other, const Round& round) {
        try {
            round(other);
            ++m_counts->rounds;
            return true;
        } catch (const kytdb::KytError&) {
            ++m_counts->refused;
            try {
                other.Refresh();
            } catch (const kytdb::KytError&) {
            }
            return false;
        }
    }

    Counts* m_counts;
    int m_rounds;
    int m_readings;
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
};

// A round of renames for it: the crew member from `name` to `otherName` and back, or only back where a round refused
// partway left them under `otherName`. Each round that goes through leaves them under `name`.
inline void RenameAndBack(kytdb::KytDatabase& other, const QString& name, const QString& otherName) {
    if (other.Pilots()->Exists(name)) other.Pilots()->Rename(name, otherName);
    other.Pilots()->Rename(otherName, name);
}

}  // namespace kyttest
