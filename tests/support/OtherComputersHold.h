#pragma once

#include <QByteArray>
#include <QString>

#include "kytdb/folder/LockFile.h"
#include "tests/support/TestSupport.h"

namespace kyttest {

// A program of another computer holding a lock of a shared folder, as the share passes its lock on: the system's lock
// on the file, taken by an open file of its own (which conflicts with every other, of this process too), with that
// computer named in the file, while it lives.
class OtherComputersHold {
public:
    explicit OtherComputersHold(const QString& path, const QByteArray& host = "another-computer") : m_lock(path) {
        m_held = m_lock.Take() == kytdb::LockFile::State::Held;
        WriteAll(path, "kytlock\n4242\nkyt\n" + host + "\nsomeone\n2026-01-01T00:00:00Z\n");
    }
    bool Held() const { return m_held; }
    void Release() { m_lock.Release(); }

private:
    kytdb::LockFile m_lock;
    bool m_held = false;
};

}  // namespace kyttest
