#pragma once

#include <QString>

namespace kytdb {

// Where a data file is read from when not from its own path. The layer that shares the folder between programs
// shows a crew member whose rename or delete was cut short as they were before it, from where the change left their
// files, and installs here how a reader of this thread asks it; the record stores only ask.
class ReadElsewhere {
public:
    virtual ~ReadElsewhere() = default;

    virtual bool IsEmpty() const = 0;
    // Where the file at `path` is read from; the empty text where it is read from itself.
    virtual QString Elsewhere(const QString& path) const = 0;

    // The one that stands for this thread's open folder.
    using OfThread = const ReadElsewhere* (*)();
    static void Install(OfThread ofThread);
    // None before any is installed: every file is read from itself.
    static const ReadElsewhere* OfThisThread();
    // The path a reader of this thread reads `path` from.
    static QString PathOf(const QString& path);
};

}  // namespace kytdb
