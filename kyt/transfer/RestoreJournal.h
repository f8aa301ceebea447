#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace kyt {

// What a restore changed in the data folder, so that a restore that stops leaves the folder as it found it: the
// files it replaced wait in a hidden folder beside them (a rename, on the same disk) and the files it added are
// noted. Nothing is put back unless RollBack is called; the hidden folder goes with the journal.
class RestoreJournal {
public:
    explicit RestoreJournal(const QString& dataFolder);
    ~RestoreJournal();
    RestoreJournal(const RestoreJournal&) = delete;
    RestoreJournal& operator=(const RestoreJournal&) = delete;

    // Moves an existing file out of the way of its replacement; false, with the reason, when it could not.
    bool SetAside(const QString& path, QString* error);
    // Keeps a copy of a file that a later step rewrites in place; a missing file is noted as added.
    bool KeepCopy(const QString& path, QString* error);
    void NoteAdded(const QString& path);
    // Removes the added files and puts the kept ones back, latest first; the reasons of what failed, or empty.
    QString RollBack();

private:
    bool EnsureAsideFolder(QString* error);
    QString AsidePath() const;

    QString m_dataFolder;
    std::unique_ptr<QTemporaryDir> m_aside;
    struct Kept {
        QString original;
        QString aside;
    };
    std::vector<Kept> m_kept;
    QStringList m_added;
};

}  // namespace kyt
