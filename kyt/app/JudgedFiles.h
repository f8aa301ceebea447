#pragma once

#include <QHash>
#include <QString>

#include "platform/zip/WholeFileReader.h"

namespace kyt {

// Which file stood at each name of another folder as a judging of its files began, so that a file read from there
// later (by a backup or restore under its locks, or by File > Open) is known as the one judged or not: another file
// put in its place, or the file given a second name meanwhile (a link to another crew member's file), is not what
// was judged, whatever its bytes.
class JudgedFiles {
public:
    enum class Verdict {
        // The file read is the one that stood at its name when it was noted.
        Judged,
        // No file stood at the name then, or the name was never noted: nothing of it was judged.
        Unjudged,
        // Another file, or the same under another count of names.
        Replaced,
    };

    // Notes the file at the name (asked again by the same spelling) in the folder as it stands now, without following a
    // link; to be called before any look of the judging's own, so that a file put in its place at any moment after is
    // not the one noted.
    void Note(const QString& folder, const QString& name);
    // What the file read at the name, as the reader stamped it, is to the one noted.
    Verdict Of(const QString& name, const platform::WholeFileReader::Stamp& read) const;
    // Whether a file stood at the name when it was noted.
    bool Stood(const QString& name) const;

private:
    struct Noted {
        bool exists = false;
        platform::WholeFileReader::Stamp stamp;
    };
    // By the name as the caller spells it, the same at the note and at the read: a case fold of every name cost
    // more than the look.
    QHash<QString, Noted> m_noted;
};

}  // namespace kyt
