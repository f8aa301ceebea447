#pragma once

#include <sys/mount.h>

#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>

#include "tests/support/SecondMount.h"

namespace kyttest {

// A folder mounted a second time, read-only, for the calling thread only (SecondMount): what a share mounted
// read-only shows every program, root's too. Why() says why there is none, for the test to skip with.
class ReadOnlyMount {
public:
    ReadOnlyMount(const QString& folder, const QString& mountPoint)
        : m_mount(folder, mountPoint), m_why(m_mount.Why()) {
        if (m_why.isEmpty() && ::mount(nullptr, QFile::encodeName(mountPoint).constData(), nullptr,
                                       MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            m_why = QStringLiteral("the second mount could not be made read-only: ") +
                    QString::fromLocal8Bit(strerror(errno));
        }
    }

    // Empty when the folder is mounted there, read-only.
    const QString& Why() const { return m_why; }

private:
    SecondMount m_mount;
    QString m_why;
};

}  // namespace kyttest
