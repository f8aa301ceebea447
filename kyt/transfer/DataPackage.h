#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kyt {

// The data package of one crew member: a zip named after them with the extension ".kytp", holding "Aircraft.dat"
// and the crew member's five files under their bare names, in the library's order, and nothing else (the importer
// takes the crew member's name from the entries). It is made in a private temporary folder of its own, never in
// the data folder, where a file of that name may be the user's; it exists only while it is sent: the object
// deletes it and its folder when it ends.
class DataPackage {
public:
    DataPackage(const QString& dataDirectory, const QString& pilotName);
    ~DataPackage();
    DataPackage(const DataPackage&) = delete;
    DataPackage& operator=(const DataPackage&) = delete;

    static QString FileNameFor(const QString& pilotName);
    QString FileName() const { return FileNameFor(m_pilotName); }
    QString Path() const;
    // The bare names the package holds, in their order.
    QStringList EntryNames() const;

    // Writes the package and reads it back: true only when the zip holds exactly the expected entries, each one whole
    // version of its file. A file whose name is a link, or that is no plain file, is never read: the package is then
    // not made. An earlier package of this object's is deleted first. On false, Problem says why and no package is
    // left.
    bool Write();
    QString Problem() const { return m_problem; }
    // Deletes the package when it exists.
    void Remove();

private:
    bool Verify();
    bool Fail(const QString& problem);

    QString m_dataDirectory;
    QString m_pilotName;
    QString m_problem;
    QTemporaryDir m_folder;
};

}  // namespace kyt
