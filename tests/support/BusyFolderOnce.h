#pragma once

#include <QDir>
#include <QLockFile>
#include <QString>
#include <memory>

#include "kytdb/records/SharedFilesLock.h"

namespace kyttest {

// Another program holding a data folder's shared-files lock past the wait of the first change that meets it: the
// lock is let go as that wait gives up, so that what comes after it finds the folder free.
class BusyFolderOnce {
public:
    explicit BusyFolderOnce(const QString& folder) : m_lock(QDir(folder).filePath(kytdb::SharedFilesLock::FileName())) {
        m_held = m_lock.tryLock(0);
        m_previous = kytdb::SharedFilesLock::SetWaitSign([this]() -> std::shared_ptr<void> {
            return std::shared_ptr<void>(this, [this](void*) { m_lock.unlock(); });
        });
    }
    ~BusyFolderOnce() {
        kytdb::SharedFilesLock::SetWaitSign(m_previous);
        m_lock.unlock();
    }
    BusyFolderOnce(const BusyFolderOnce&) = delete;
    BusyFolderOnce& operator=(const BusyFolderOnce&) = delete;

    bool Held() const { return m_held; }

private:
    QLockFile m_lock;
    bool m_held = false;
    kytdb::SharedFilesLock::WaitSign m_previous;
};

}  // namespace kyttest
