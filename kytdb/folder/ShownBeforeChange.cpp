/*
 * Gathers crew members through Add, with names folded to one letter case, then answers from them
 * where a file is read and which names a crew list shows.
 */
#include "kytdb/folder/ShownBeforeChange.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace kytdb {
namespace {

QString CleanFolder(const QString& folder) {
    return QDir::cleanPath(QDir(folder.isEmpty() ? QStringLiteral(".") : folder).absolutePath());
}

}  // namespace

void ShownBeforeChange::Add(const QString& dataFolder, const QString& name, const QString& newName,
                            const QMap<QString, QString>& readFrom) {
    m_folder = CleanFolder(dataFolder);
    for (auto it = readFrom.cbegin(); it != readFrom.cend(); ++it)
        m_readFrom.insert(it.key().toCaseFolded(), it.value());
    m_shown.insert(name.toCaseFolded());
    m_names << name;
    if (!newName.isEmpty()) m_newNames.insert(newName.toCaseFolded());
}

QString ShownBeforeChange::Elsewhere(const QString& path) const {
    if (m_readFrom.isEmpty()) return {};
    const QFileInfo info(path);
    const auto found = m_readFrom.constFind(info.fileName().toCaseFolded());
    // The file name alone is not enough: a file of the same name in another folder is not
    // redirected.
    if (found == m_readFrom.constEnd() || CleanFolder(info.path()) != m_folder) return {};
    return found.value();
}

QStringList ShownBeforeChange::Listed(const QStringList& names) const {
    if (m_names.isEmpty()) return names;
    QStringList listed;
    for (const QString& name : names) {
        // With a rename of Ann to Bea, a listing of Bea and Cid loses Bea here and gains Ann
        // below: Ann, Cid. An old name still listed is dropped too, or it would stand twice.
        if (!m_newNames.contains(name.toCaseFolded()) && !m_shown.contains(name.toCaseFolded())) listed << name;
    }
    listed << m_names;
    std::sort(listed.begin(), listed.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return listed;
}

}  // namespace kytdb
