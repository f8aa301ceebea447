#include "kytdb/core/Misc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

#include "kytdb/core/Checked.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytTime.h"
#include "kytdb/core/Rounding.h"

namespace kytdb::Misc {
namespace {

bool IsPadding(QChar c) {
    return c == QLatin1Char(' ') || c == QChar(0);
}

bool IsSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':');
}

// Index of the last "/", "\" or ":", or -1.
qsizetype LastSeparator(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsSeparator(path.at(i))) return i;
    }
    return -1;
}

bool HasWildcard(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

QDir::Filters FiltersFor(int32_t attributes) {
    QDir::Filters filters = QDir::Files;
    if (attributes & kytAttrHidden) filters |= QDir::Hidden;
    if (attributes & kytAttrSystem) filters |= QDir::System;
    if (attributes & kytAttrDirectory) filters |= QDir::Dirs | QDir::NoDotAndDotDot;
    return filters;
}

bool Accepts(const QFileInfo& info, int32_t attributes) {
    if (info.isHidden() && !(attributes & kytAttrHidden)) return false;
    if (info.isDir()) return attributes & kytAttrDirectory;
    if (info.isFile()) return true;
    return (info.exists() || info.isSymLink()) && (attributes & kytAttrSystem);
}

// Only "*" and "?" are wildcards, matched without regard to case. Qt's own name filters would also read "[...]"
// as a set, so "Smith [1].*" would match another crew member's "Smith 1.60D".
QRegularExpression WildcardPattern(const QString& name) {
    QString expression;
    for (QChar c : name) {
        if (c == QLatin1Char('*')) {
            expression += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            expression += QLatin1Char('.');
        } else {
            expression += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(
        QRegularExpression::anchoredPattern(expression),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

QFileInfoList Matches(const QString& pathOrPattern, int32_t attributes) {
    if (pathOrPattern.isEmpty()) return {};
    const QFileInfo info(pathOrPattern);
    if (!HasWildcard(info.fileName())) {
        if (Accepts(info, attributes)) return {info};
        return {};
    }
    const QRegularExpression pattern = WildcardPattern(info.fileName());
    QFileInfoList matches;
    for (const QFileInfo& entry : info.dir().entryInfoList(FiltersFor(attributes))) {
        if (pattern.match(entry.fileName()).hasMatch()) matches.append(entry);
    }
    return matches;
}

bool IsForbiddenInFileName(QChar c) {
    static const QString kForbidden = QStringLiteral("\\/:*?<>|\"");
    // Control characters are refused as Windows refuses them: a NUL would cut the path short on this system.
    return c.unicode() < 32 || kForbidden.contains(c);
}

bool IsOnlyDots(const QString& name) {
    for (QChar c : name) {
        if (c != QLatin1Char('.')) return false;
    }
    return true;
}

}  // namespace

QString PathCombine(const QString& folder, const QString& fileName) {
    const QString head = TrimTrailingChar(TrimTrailingChar(folder, QStringLiteral("\\")), QStringLiteral("/"));
    const QString tail = TrimChar(TrimChar(fileName, QStringLiteral("\\")), QStringLiteral("/"));
    return head + QLatin1Char('/') + tail;
}

QString TrimChar(const QString& text, const QString& trimChar, Qt::CaseSensitivity cs) {
    if (trimChar.size() != 1) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument,
                                      QStringLiteral("Trim char is invalid '") + trimChar + QLatin1Char('\''));
    }
    return TrimLeadingChar(TrimTrailingChar(text, trimChar, cs), trimChar, cs);
}

QString TrimTrailingChar(const QString& text, const QString& trimChar, Qt::CaseSensitivity cs) {
    qsizetype end = text.size();
    while (end > 0 && QStringView(text).mid(end - 1, 1).compare(trimChar, cs) == 0) --end;
    return text.left(end);
}

QString TrimLeadingChar(const QString& text, const QString& trimChar, Qt::CaseSensitivity cs) {
    qsizetype start = 0;
    while (start < text.size() && QStringView(text).mid(start, 1).compare(trimChar, cs) == 0) ++start;
    return text.mid(start);
}

bool FileExists(const QString& pathOrPattern, int32_t attributes) {
    return !Matches(pathOrPattern, attributes).isEmpty();
}

bool DeleteFile(const QString& pathOrPattern) {
    const QFileInfoList matches = Matches(pathOrPattern, kytAttrNormal);
    if (matches.isEmpty()) return false;
    bool allDeleted = true;
    for (const QFileInfo& info : matches) {
        if (!QFile::remove(info.filePath())) allDeleted = false;
    }
    return allDeleted;
}

QString GetFileName(const QString& path) {
    return path.mid(LastSeparator(path) + 1);
}

QString RemoveExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < LastSeparator(path)) return path;
    return path.left(dot);
}

QString EnsureTrailingBackslash(const QString& path) {
    if (path.endsWith(QLatin1Char('/'))) return path;
    return path + QLatin1Char('/');
}

bool IsBlank(const QString& text) {
    for (QChar c : text) {
        if (!IsPadding(c)) return false;
    }
    return true;
}

bool IsValidFileName(const QString& name, bool dotRequired) {
    if (IsBlank(name) || IsOnlyDots(name)) return false;
    for (QChar c : name) {
        if (IsForbiddenInFileName(c)) return false;
    }
    return !dotRequired || name.contains(QLatin1Char('.'));
}

QString TrimNulls(const QString& text) {
    if (IsBlank(text)) return QString();
    qsizetype end = text.size();
    while (end > 0 && IsPadding(text.at(end - 1))) --end;
    return text.left(end);
}

QStringList CollectionToArray(const Collection<QString>& collection) {
    QStringList result;
    result.reserve(collection.Count());
    for (const auto& item : collection) result.append(item ? *item : QString());
    return result;
}

std::variant<int32_t, QString> DaysOrNow(int32_t days) {
    if (days == 0) return QStringLiteral("Now");
    return days;
}

int16_t Ceiling(double value) {
    return Rounding::ToInt16(std::ceil(value));
}

int16_t HHMMToMinutes(int16_t hhmm) {
    return Checked::Int16((hhmm / 100) * 60 + hhmm % 100);
}

int16_t MinutesBetween(int16_t endHHMM, int16_t startHHMM) {
    const int16_t minutes = Checked::Int16(HHMMToMinutes(endHHMM) - HHMMToMinutes(startHHMM));
    if (minutes < 0) return Checked::Int16(minutes + 1440);
    return minutes;
}

std::shared_ptr<KytTime> NewKytTime(int16_t hhmm, int16_t dayOffset) {
    auto time = std::make_shared<KytTime>();
    time->setValue(hhmm);
    time->setDay(dayOffset);
    return time;
}

QString FormatHours(float hours) {
    const float fraction = hours - std::floor(hours);
    // Adding 0.0 turns a rounded -0 into 0 so a tiny negative never shows as "-0.0".
    if (static_cast<double>(fraction) < 0.049) {
        return QString::number(Rounding::HalfEven(hours) + 0.0, 'f', 0);
    }
    // A display pattern rounds halves away from zero (7.25 shows as 7.3), unlike the stored whole numbers.
    return QString::number(std::round(static_cast<double>(hours) * 10.0) / 10.0 + 0.0, 'f', 1);
}

}  // namespace kytdb::Misc
