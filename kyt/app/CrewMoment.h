#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <vector>

#include "platform/zip/WholeFileReader.h"

namespace kyt {

// Reads a crew member's files in a folder as of one moment while another program may be saving them, without taking
// their lock: a window may hold it for hours, and no copy waits on it. A logbook save writes the logbook and then the
// day's totals in place, and a change of several files (an import, a restore, a rename) replaces them one by one, so
// files read one after another can come from two saves. So the set is read whole, and then found unchanged: no
// pending-days file of a logbook save before or after the reading, and every file what it was as the reading began, by
// its stamp where a stamp proves it (settled, on a file system whose stamps show every change), else by its bytes read
// again, with no change of several files under way. A set that changed is read again, after a short wait, a few times
// at most; one still changing is left out by the caller.
class CrewMoment {
public:
    struct File {
        QString name;
        QByteArray bytes;
        platform::WholeFileReader::Stamp stamp;
    };
    // What one reading brought: each file present (in the order of the names), the names missing, why a file could
    // not be read, or that the files changed as they were read. `cutShort` (with `changing`): what kept the reading
    // from one moment is a logbook save that no program holds any more, its pending-days file left by a save a kill
    // or a crash cut short, which the next load of the crew member finishes; nothing changes them until then.
    struct Reading {
        std::vector<File> files;
        QStringList missing;
        QString problem;
        bool changing = false;
        bool cutShort = false;
    };
    // Told just before each file is read, by its name: the tests change the folder there.
    using ReadHook = std::function<void(const QString& name)>;

    // How often a set that keeps changing is read, after waits that double from 1 ms: about a quarter of a second.
    static constexpr int kReadings = 9;

    // Reads through `reader`, whose folder is at the path `folder`.
    CrewMoment(const platform::WholeFileReader& reader, QString folder, ReadHook hook = {});

    // The crew member's files named (as the folder spells them), read until one reading is of one moment.
    // With `missingIsChange`, a name missing is taken for another program's change under way (a file set aside while
    // it holds the crew member), read again as a change is.
    Reading Read(const QString& crew, const QStringList& names, bool missingIsChange = false) const;
    // One reading, `changing` where it is not of one moment.
    Reading ReadOnce(const QString& crew, const QStringList& names) const;
    // Each file read once, with no look at whether the set held still: for a reader under the crew member's lock,
    // which keeps every change off.
    Reading ReadFiles(const QStringList& names) const;

    // Whether a logbook save of the crew member has begun and not ended: its pending-days file stands.
    bool SaveUnderWay(const QString& crew, const QStringList& names) const;

    // "another program was changing 'Ann' in '<folder>'".
    static QString ChangingText(const QString& crew, const QString& folder);
    // Of a reading `cutShort`: "a logbook save of 'Ann' in '<folder>' was cut short …", with what finishes it.
    static QString CutShortText(const QString& crew, const QString& folder);
    // Why a copy leaves out a crew member whose reading was `cutShort`, as the end of a sentence that names them.
    static QString CutShortLeftOutText();

private:
    bool ChangeBegun(const QString& pending) const;
    bool SaveCutShort(const QString& crew, const QString& pending) const;
    void WaitForSave(const QString& pending, std::chrono::milliseconds wait) const;
    bool BytesUnchanged(const QString& crew, const QStringList& names, const Reading& reading,
                        const std::vector<size_t>& unproved) const;

    const platform::WholeFileReader& m_reader;
    QString m_folder;
    ReadHook m_hook;
};

}  // namespace kyt
