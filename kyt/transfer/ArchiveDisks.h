#pragma once

#include <QString>

namespace kyt {

// What an archive run asks of the disks under its folders: the room left, and where a volume begins (the place of
// the mark that another disk of a set follows). The system's answers by default, each from the folder's own volume
// (never from the table of mounts, which grows with whatever else is mounted); tests give their own.
class ArchiveDisks {
public:
    virtual ~ArchiveDisks() = default;

    // Bytes free for this user on the volume that holds the folder; 0 when the folder cannot be reached, infinity
    // when its volume tells no size.
    virtual double FreeBytes(const QString& folder) const;
    // The mount point of the volume that holds the folder, with a trailing "/".
    virtual QString RootOf(const QString& folder) const;
};

}  // namespace kyt
