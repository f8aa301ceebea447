#pragma once

#include <QString>

namespace kytdb {

// What a change of files (a rename, a delete, a new crew member, an import, a restore, a backup, a copy of
// settings) came to: done; done with something the user must still hear (the disk reported an error once the
// change stood, a working folder stays until the next opening); or refused with its reason. Done and refused are
// two states rather than a text whose emptiness means success, so that a road that lost its reason on the way
// cannot report success: a refusal, like a notice, always carries a text, and one made from an empty reason says
// that the reason is unknown rather than nothing.
class ChangeOutcome {
public:
    static ChangeOutcome Done() { return ChangeOutcome(true, {}); }
    // Done, and the user is told this (an empty notice is plain done).
    static ChangeOutcome DoneWith(const QString& notice) { return ChangeOutcome(true, notice); }
    static ChangeOutcome Refused(const QString& reason);

    bool IsDone() const { return m_done; }
    bool IsRefused() const { return !m_done; }
    // The refusal's reason, or what a done change must still tell; empty only for a plain done.
    const QString& Text() const { return m_text; }
    bool HasText() const { return !m_text.isEmpty(); }

private:
    ChangeOutcome(bool done, const QString& text) : m_done(done), m_text(text) {}

    bool m_done;
    QString m_text;
};

}  // namespace kytdb
