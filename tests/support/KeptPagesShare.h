#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>

#include "kytdb/records/DayRecord.h"
#include "tests/support/FuseMirror.h"
#include "tests/support/TestSupport.h"

namespace kyttest {

// A folder read through a mount whose FUSE program has the kernel keep a file's pages across opens (bindfs, as sshfs,
// with `kernel_cache`), and a file of it that this mount read and another program then saved in place, of the same
// length: a plain read through this mount still finds the file as it was. Why() says why there is no such mount, for
// the test to skip with.
class KeptPagesShare {
public:
    KeptPagesShare(const QString& folder, const QString& mountPoint)
        : m_folder(folder),
          m_mountPoint(mountPoint),
          m_mirror(folder, mountPoint, false, QStringLiteral("kernel_cache")) {}

    const QString& Why() const { return m_mirror.Why(); }
    QString Mounted(const QString& name) const { return QDir(m_mountPoint).filePath(name); }

    // Puts `before` at the name, reads it through the mount, then saves `after` (of the same length) over it in place
    // behind the mount; false when the mount shows the save to a plain read, keeping no pages.
    bool SavedBehind(const QString& name, const QByteArray& before, const QByteArray& after) const {
        WriteAll(QDir(m_folder).filePath(name), before);
        if (ReadAll(Mounted(name)) != before) return false;
        QFile file(QDir(m_folder).filePath(name));
        if (!file.open(QIODevice::ReadWrite) || file.write(after) != after.size()) return false;
        file.close();
        return ReadAll(Mounted(name)) == before;
    }

    // Forty whole days of a crew member, each of this flight time: two such files differ in their bytes alone.
    static QByteArray Days(int32_t flightTime) {
        QByteArray bytes;
        for (int32_t day = 0; day < 40; ++day) {
            kytdb::DayRecord record;
            record.DayNumber = 43000 + day;
            record.FlightTime = flightTime;
            bytes += record.ToBytes();
        }
        return bytes;
    }

private:
    QString m_folder;
    QString m_mountPoint;
    FuseMirror m_mirror;
};

}  // namespace kyttest
