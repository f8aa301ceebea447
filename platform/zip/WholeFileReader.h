#pragma once

#include <QByteArray>
#include <QString>
#include <limits>
#include <optional>

namespace kyt::platform {

// Reads the files of one folder as whole versions of themselves while other programs may be saving them, and never
// through a link: a file is read from one open descriptor, and again, until its size and times stayed the same over
// the whole read. A save that replaces the file by a rename leaves the open file as it was; one that writes in place
// shows in its times. Entries are named relative to the folder held open, so a link put in a name's place is never
// followed.
class WholeFileReader {
public:
    enum class Kind { Missing, File, Folder, Link, Other };

    // The folder at the path, which may itself be reached through links.
    explicit WholeFileReader(const QString& folder);
    ~WholeFileReader();
    WholeFileReader(const WholeFileReader&) = delete;
    WholeFileReader& operator=(const WholeFileReader&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // What the bare name is in the folder, without following a link.
    Kind KindOf(const QString& name) const;
    // What the system tells of the version read.
    struct Stamp {
        // No birth time given: the file system keeps none, or did not tell it.
        static constexpr qint64 kNoBirth = std::numeric_limits<qint64>::min();
        // The time of last modification, in seconds since 1970.
        qint64 modified = 0;
        // The permission bits (as chmod takes them).
        unsigned permissions = 0;
        // Which file was read, and under how many names: its device and number, its birth time (kNoBirth where none
        // is given), the count of its links, and the time of its last change in nanoseconds.
        quint64 device = 0;
        quint64 inode = 0;
        qint64 bornNs = kNoBirth;
        quint64 links = 0;
        qint64 changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };

    // One whole version of a plain file of the folder; nothing, with the reason in *error, for a link, anything but
    // a plain file, a file that cannot be read, or one that kept changing through every try. What the system tells
    // of the version goes to *stamp when given.
    std::optional<QByteArray> Read(const QString& name, QString* error, Stamp* stamp = nullptr) const;

private:
    int m_fd = -1;
};

}  // namespace kyt::platform
