/*
 * Keeps the undo record of a restore. SetAside and KeepCopy put a file's earlier content into one
 * hidden folder, made when first needed, and record where it came from; NoteAdded records paths
 * that held no file before. RollBack works both lists backwards and then empties them, so a second
 * call finds nothing to do.
 */
#include "kyt/transfer/RestoreJournal.h"

#include <QFile>

#include "kytdb/core/SafeFile.h"

namespace kyt {

RestoreJournal::RestoreJournal(const QString& dataFolder) : m_dataFolder(dataFolder) {}

RestoreJournal::~RestoreJournal() = default;

bool RestoreJournal::EnsureAsideFolder(QString* error) {
    if (m_aside) return true;
    // Hidden, and a folder: the data folder's readers list files only, and never hidden ones.
    auto aside = std::make_unique<QTemporaryDir>(m_dataFolder + QStringLiteral(".restore-XXXXXX"));
    if (!aside->isValid()) {
        if (error) *error = aside->errorString();
        return false;
    }
    m_aside = std::move(aside);
    return true;
}

QString RestoreJournal::AsidePath() const {
    // The name is the number of files kept so far: the first is "0", the next "1". It moves on
    // only when an entry is recorded, so each recorded file has its own name.
    return m_aside->path() + u'/' + QString::number(m_kept.size());
}

bool RestoreJournal::SetAside(const QString& path, QString* error) {
    if (!EnsureAsideFolder(error)) return false;
    const QString aside = AsidePath();
    if (!kytdb::SafeFile::Rename(path, aside, error)) return false;
    m_kept.push_back({path, aside});
    return true;
}

bool RestoreJournal::KeepCopy(const QString& path, QString* error) {
    if (!QFile::exists(path)) {
        NoteAdded(path);
        return true;
    }
    if (!EnsureAsideFolder(error)) return false;
    const QString aside = AsidePath();
    QFile original(path);
    if (!original.copy(aside)) {
        if (error) *error = original.errorString();
        return false;
    }
    m_kept.push_back({path, aside});
    return true;
}

void RestoreJournal::NoteAdded(const QString& path) {
    m_added << path;
}

QString RestoreJournal::RollBack() {
    QStringList problems;
    // Added files go first: for a path in both lists, the other order would delete the file just
    // put back.
    for (auto added = m_added.crbegin(); added != m_added.crend(); ++added) {
        if (QFile::exists(*added) && !QFile::remove(*added)) problems << *added;
    }
    // Backwards, so that a path kept twice gets its earliest content last.
    for (auto kept = m_kept.crbegin(); kept != m_kept.crend(); ++kept) {
        QString error;
        if (!kytdb::SafeFile::Rename(kept->aside, kept->original, &error))
            problems << kept->original + QStringLiteral(": ") + error;
    }
    m_added.clear();
    m_kept.clear();
    return problems.join(QStringLiteral("; "));
}

}  // namespace kyt
