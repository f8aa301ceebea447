#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "kyt/app/CrewMoment.h"
#include "platform/zip/WholeFileReader.h"

namespace kyt {

// Reads one crew member's files and the aircraft register of the folder a backup or restore comes from as one moment
// of that folder, while other programs may be changing it. The files are read under the crew member's lock and the
// register under the folder's, each shared with other readers (a reading needs no right to write the folder: a
// read-only backup or another user's is read so too), so that every change of them waits. Where no lock can be had
// (no lock file there, and none may be made; another program holding the crew member, as its window does for hours),
// the files are read as of one moment without it (CrewMoment), a few times at most: a logbook never comes with
// another moment's days or register. Something at a lock's name that is no lock file, or a lock call that fails,
// leaves the crew member out, and so does a logbook save that a kill cut short, whose days wait for the next open.
class ArchiveSourceReader {
public:
    // What one reading brought: each file present by its name in the folder, with what the system told of the file
    // each was read from, the kinds that were missing, the register when the folder has one, or why the crew member
    // cannot come (the end of a sentence).
    struct Reading {
        std::vector<std::pair<QString, QByteArray>> files;
        std::vector<platform::WholeFileReader::Stamp> stamps;
        QStringList missing;
        std::optional<QByteArray> aircraft;
        QString problem;
        bool operator==(const Reading&) const = default;
    };
    // Told just before each file of the folder is read, by its name: the tests change the folder there.
    using ReadHook = CrewMoment::ReadHook;

    // How often the crew members read with a register that changed since are read again.
    static constexpr int kReadings = 5;

    explicit ArchiveSourceReader(const QString& folder, ReadHook hook = {});

    // The crew member's files named (as the folder spells them), and the register when its name is not empty.
    Reading Read(const QString& crew, const QStringList& names, const QString& registerName) const;

    // "another program was changing 'Ann' in '<folder>'".
    QString ChangingText(const QString& what) const;

private:
    Reading ReadOnce(const QStringList& names, const QString& registerName) const;
    void ReadRegister(const QString& registerName, Reading& reading) const;

    QString m_folder;
    platform::WholeFileReader m_reader;
    CrewMoment m_moment;
};

}  // namespace kyt
