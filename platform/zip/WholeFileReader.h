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
//
// The files are opened by the caller's opener, the one road every read of a data file takes (the library's
// EntryKind::OpenRegularAt): this layer knows nothing of the shares whose kept pages a copy must read past.
class WholeFileReader {
public:
    enum class Kind { Missing, File, Folder, Link, Other };

    // Opens the name in the folder open as `folder` with the open flags given: the descriptor of a regular file,
    // opened without waiting, or -1 with errno telling why (ENXIO for what is no regular file).
    using Opener = int (*)(int folder, const char* name, int flags);

    // The folder at the path, which may itself be reached through links; its files opened by `open`.
    WholeFileReader(const QString& folder, Opener open);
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
    // of the version goes to *stamp when given; where nothing was read, the system's reason to *failure when given
    // (ENOENT: no such name; 0: the file kept changing).
    std::optional<QByteArray> Read(const QString& name, QString* error, Stamp* stamp = nullptr,
                                   int* failure = nullptr) const;

private:
    int m_fd = -1;
    Opener m_open;
};

}  // namespace kyt::platform
