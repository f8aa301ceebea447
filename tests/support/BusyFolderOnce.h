#pragma once

#include <QDir>
#include <QString>
#include <memory>

#include "kytdb/folder/LockFile.h"
#include "kytdb/folder/SharedFilesLock.h"

namespace kyttest {

// Another program holding a data folder's shared-files lock past the wait of the first change that meets it: the
// lock is let go as that wait gives up, so that what comes after it finds the folder free.
class BusyFolderOnce {
public:
    explicit BusyFolderOnce(const QString& folder) : m_lock(QDir(folder).filePath(kytdb::SharedFilesLock::FileName())) {
        m_held = m_lock.Take() == kytdb::LockFile::State::Held;
        m_previous = kytdb::SharedFilesLock::SetWaitSign([this]() -> std::shared_ptr<void> {
            return std::shared_ptr<void>(this, [this](void*) { m_lock.Release(); });
        });
    }
    ~BusyFolderOnce() {
        kytdb::SharedFilesLock::SetWaitSign(m_previous);
        m_lock.Release();
    }
    BusyFolderOnce(const BusyFolderOnce&) = delete;
    BusyFolderOnce& operator=(const BusyFolderOnce&) = delete;

    bool Held() const { return m_held; }

private:
    kytdb::LockFile m_lock;
    bool m_held = false;
    kytdb::SharedFilesLock::WaitSign m_previous;
};

}  // namespace kyttest
