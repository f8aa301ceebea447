/*
 * Completes a chosen file name and asks before a file is overwritten. DefaultSuffixOf gives the
 * suffix that WithSuffix takes, and MayReplace needs the completed path: a check of the name as
 * typed would miss the file that the suffix names.
 */
#include "kyt/toolkit/SaveFileName.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "kyt/toolkit/PromptService.h"

namespace kyt::SaveFileName {

QString DefaultSuffixOf(const QString& filter) {
    const QString first = filter.section(QStringLiteral(";;"), 0, 0);
    // The patterns stand in the last brackets; a filter of bare patterns has none.
    const qsizetype open = first.lastIndexOf(u'(');
    // "Images (*.png *.jpg)" leaves "*.png *.jpg", whose first pattern gives "png"; "*.tar.gz"
    // gives none, as the expression allows no second dot.
    const QString patterns = open >= 0 ? first.mid(open + 1).section(u')', 0, 0) : first;
    static const QRegularExpression kOneSuffix(QStringLiteral("^\\*\\.([A-Za-z0-9_-]+)$"));
    const QRegularExpressionMatch match = kOneSuffix.match(patterns.simplified().section(u' ', 0, 0));
    return match.hasMatch() ? match.captured(1) : QString();
}

QString WithSuffix(const QString& path, const QString& suffix) {
    const QFileInfo chosen(path);
    const QString name = chosen.fileName();
    // A dot anywhere in the name counts as a suffix: "report.v2" stays as it is.
    if (name.isEmpty() || suffix.isEmpty() || name.contains(u'.') || chosen.isDir()) return path;
    return path + u'.' + suffix;
}

bool MayReplace(const QString& path, const QString& title) {
    const QFileInfo target(path);
    if (!target.exists() || target.isDir()) return true;
    return Prompts().MsgBox(QStringLiteral("'") + path + QStringLiteral("' already exists. Replace it?"),
                            kytQuestion | kytYesNo | kytDefaultButton2, title) == kytYes;
}

}  // namespace kyt::SaveFileName
