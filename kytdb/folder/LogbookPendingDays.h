#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace kytdb {

// The dates whose day records a logbook change is about to bring into line with the logbook, kept in a small file
// beside the ".60L" file from before the logbook is written until those days are stored. A process that ends in
// between (a crash, a kill, a power cut) leaves the file behind, and the next load stores those days as the change
// would have, so that an entry and its day never stay apart.
class LogbookPendingDays {
public:
    explicit LogbookPendingDays(const QString& logbookPath);

    // The name filter that such files of every crew member match.
    static QString NamePattern();

    // Notes the dates, on the disk when it returns; raises the logbook write error when they cannot be noted.
    void Begin(const std::vector<double>& dates) const;
    // Forgets them. A file that cannot be removed only makes the next load store those days again.
    void End() const;
    // The dates a change cut short left: whole 8-byte dates that name a date; none when there is no file.
    std::vector<double> Left() const;
    bool Exists() const;

private:
    void Replace(const QByteArray& bytes) const;

    QString m_path;
};

}  // namespace kytdb
