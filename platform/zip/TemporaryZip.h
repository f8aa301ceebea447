#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace kyt::platform {

// The file a zip is written to before it takes its name: the target's name, a dot and six letters or digits (the form
// libzip gives its own), the first of them a mark of whose zip it is. A writer holds the file's lock while it writes,
// so that a program of this computer that finds the file can tell a zip still being written from a writer's leftover.
class TemporaryZip {
public:
    // Whether a program holds the file's lock, as a writer does until its zip is in place or it ends.
    enum class Writer { None, Writing, Unknown };

    // The mark (three letters or digits) of the zips of one owner, told by its text.
    static QByteArray MarkOf(const QString& owner);
    // A new temporary name for the target, whose six letters or digits begin with the mark (the rest at random).
    static QByteArray NameFor(const QByteArray& target, const QByteArray& mark);
    // Whether the file name is a temporary zip's whose letters begin with the mark.
    static bool IsMarked(const QString& fileName, const QByteArray& mark);
    // Takes the lock of the file just made under the name for its writer, until it closes it. False when the name no
    // longer holds the file once locked: a finder took it for a leftover meanwhile, and the writer takes another.
    static bool Hold(int fd, const QByteArray& name);
    // Runs `act` (the file's removal) while it holds the file's lock, where no writer holds it: a writer that made the
    // file meanwhile takes its lock only after and finds its name gone. None when `act` ran; Unknown where the file
    // system keeps no locks or the file cannot be opened.
    static Writer WhileUnwritten(const QString& path, const std::function<void()>& act);
};

}  // namespace kyt::platform
