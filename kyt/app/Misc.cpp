/*
 * Stateless helpers for files, paths, captions, dates and fonts, built on Qt and a few POSIX
 * calls; nothing is remembered between calls. The wildcard work runs through one path: a pattern
 * is split into folder and name, the folder is listed, and each entry must pass both the name
 * match and the kind filter; the existence test and the deletion build on that list. A copy reads
 * the whole source into memory before the target is touched, and an empty text passed between the
 * steps means success. Failures come back as false or an empty result, sometimes after a message
 * box, while a missing user folder or a bad month raises a program error.
 */
#include "kyt/app/Misc.h"

#include <fcntl.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <cmath>

#include "kyt/app/CopyFailure.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/ProgramErrors.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/ReadOnlyFile.h"
#include "kytdb/core/SafeFile.h"

namespace kyt::Misc {
namespace {

bool IsSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

qsizetype LastSeparator(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsSeparator(path[i])) return i;
    }
    return -1;
}

// The folder and the name pattern of a path whose last part may hold wildcards.
struct SplitPattern {
    QString folder;
    QString name;
};

// Wildcards count only after the last separator. "logs/a*.txt" gives "logs" and "a*.txt"; "a*.txt"
// gives "." and the whole pattern; "/a*" keeps "/" as its folder, since cutting before the
// separator would leave nothing.
SplitPattern Split(const QString& pattern) {
    const qsizetype last = LastSeparator(pattern);
    if (last < 0) return {QStringLiteral("."), pattern};
    return {last == 0 ? QStringLiteral("/") : pattern.left(last), pattern.mid(last + 1)};
}

// The dot test comes first, so a folder named ".cache" needs both the hidden and the directory
// flag. QFileInfo follows links: a link to a file counts as a file, and a link that leads nowhere
// is neither file nor folder and falls to the system flag.
bool Wanted(const QFileInfo& entry, int32_t attributes) {
    if (entry.fileName().startsWith(u'.') && !(attributes & kytAttrHidden)) return false;
    if (entry.isDir()) return (attributes & kytAttrDirectory) != 0;
    if (entry.isFile()) return true;
    return (attributes & kytAttrSystem) != 0;
}

// On a mismatch the last "*" takes in one more character and matching resumes just behind it. For
// "aab" against "*ab", the "*" first takes nothing, "a" matches, then "a" against "b" fails; starN
// goes to 1, and "ab" matches from there. Earlier stars need no second try, because their shortest
// fit leaves the most text for the later ones.
bool MatchFrom(const QString& name, qsizetype n, const QString& pattern, qsizetype p) {
    // Iterative matching with one back-tracking point for the last "*".
    qsizetype starP = -1;
    qsizetype starN = 0;
    while (n < name.size()) {
        // Tested before the literal comparison, so that a "*" in the pattern stays a wildcard even
        // when the name itself holds a "*" at that place.
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    // The name is used up here, so pattern characters left over mean no match: "a?" does not match
    // "a", while "a*" does because trailing stars were skipped.
    return p == pattern.size();
}

QString ReplaceIgnoringCase(QString text, const QString& what, const QString& with) {
    return text.replace(what, with, Qt::CaseInsensitive);
}

// Reads the whole source into `bytes`: empty, or what failed and why.
QString ReadForCopy(const QString& source, QByteArray& bytes) {
    kytdb::ReadOnlyFile file(source);
    if (!file.IsOpen()) {
        return CopyFailure::FileFailedText(source, QStringLiteral("read"),
                                           kytdb::ErrorDescriptions::SystemReason(file.Failure()));
    }
    if (file.ReadAll(bytes)) return {};
    return CopyFailure::FileFailedText(source, QStringLiteral("read"), kytdb::ErrorDescriptions::SystemReason(errno));
}

// Replaces the target with the bytes, the old target whole until the copy is on the disk: empty, or what failed
// and why. A copy that stands though the disk reported an error as its folder was synced is made, and told as the
// library tells every such write.
QString WriteCopy(const QString& target, const QByteArray& bytes) {
    QString reason;
    if (kytdb::SafeFile::Write(target, bytes, &reason) != kytdb::SafeFile::NotWritten) return {};
    // A folder that is not there is what failed, not the file: looked at only once the write failed.
    const QString folder = QFileInfo(target).absolutePath();
    // O_DIRECTORY makes the open fail when the path is there but is no folder, so that case is
    // reported as a folder failure too.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return QStringLiteral("The folder '") + folder + QStringLiteral("' could not be opened: ") +
               kytdb::ErrorDescriptions::SystemReason(errno);
    }
    ::close(fd);
    return CopyFailure::FileFailedText(target, QStringLiteral("written"), reason);
}

}  // namespace

QString GetAppDataFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    while (folder.endsWith(u'\0') || folder.endsWith(u' ')) folder.chop(1);
    // Checked after the trimming, so a location made only of blanks or NULs counts as none. The
    // loop below stops at one character, which keeps "/" whole.
    if (folder.isEmpty()) ProgramErrors::RaiseMisuse(QStringLiteral("Could not retrieve user folder"));
    while (folder.size() > 1 && IsSeparator(folder.back())) folder.chop(1);
    return folder;
}

// QDir::mkdir makes a single level, so the parent must exist already. An existing file of that
// name gives false as well.
bool TryMakeDirectory(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path)) return false;
    return QDir().mkdir(path);
}

bool DirectoryExists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool DirectoryExistsWithMessage(const QString& path) {
    if (DirectoryExists(path)) return true;
    Prompts().MsgBox(QStringLiteral("The directory: ") + path + QStringLiteral(" does not exist"), kytCritical,
                     QStringLiteral("Files"));
    return false;
}

bool WildcardMatch(const QString& name, const QString& pattern) {
    return MatchFrom(name, 0, pattern, 0);
}

QStringList ListFiles(const QString& pattern, int32_t attributes) {
    const SplitPattern split = Split(pattern);
    QDir folder(split.folder);
    // A pattern that ends in a separator, such as "logs/", has no name part and lists nothing.
    if (split.name.isEmpty() || !folder.exists()) return {};
    // Every kind is fetched and sorted here, and the choice is left to WildcardMatch and Wanted.
    // QDir's own name filters would read "[" as the start of a character set, while here it must
    // match only itself.
    const QFileInfoList entries = folder.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QFileInfo& entry : entries) {
        if (WildcardMatch(entry.fileName(), split.name) && Wanted(entry, attributes)) names.append(entry.fileName());
    }
    return names;
}

bool FileExists(const QString& pattern, int32_t attributes) {
    return !ListFiles(pattern, attributes).isEmpty();
}

// Listing with the normal attribute leaves folders and names beginning with "." alone, even for
// "*". A failed delete does not stop the others, so false can mean that some of the files are gone
// already.
bool TryDeleteFile(const QString& pattern) {
    const QString folder = Split(pattern).folder;
    const QStringList names = ListFiles(pattern, kytAttrNormal);
    if (names.isEmpty()) return false;
    bool allDeleted = true;
    for (const QString& name : names) {
        if (!QFile::remove(QDir(folder).filePath(name))) allDeleted = false;
    }
    return allDeleted;
}

bool CanCreateFile(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo target(path);
    if (target.exists() && (!target.isFile() || !target.isWritable())) return false;
    // QTemporaryFile puts unique characters in place of the X's, so the probe hits no existing
    // file, and its destructor removes it on return. The folder must exist, or the open fails.
    QTemporaryFile probe(QDir(target.absolutePath()).filePath(QStringLiteral(".kyt-probe-XXXXXX")));
    return probe.open();
}

bool CopyFileWithMessage(const QString& source, const QString& target) {
    QByteArray bytes;
    QString failed = ReadForCopy(source, bytes);
    // Runs only after a complete read, so an unreadable source leaves the target as it was.
    if (failed.isEmpty()) failed = WriteCopy(target, bytes);
    if (failed.isEmpty()) return true;
    CopyFailure::Tell(source, target, failed);
    return false;
}

bool CopyFileIfExists(const QString& source, const QString& target) {
    if (!QFileInfo(source).isFile()) return false;
    return CopyFileWithMessage(source, target);
}

// Both separators and ":" end the search, from the right: "a/b\c.txt" gives "a/b\" and "C:c.txt"
// gives "C:".
QString GetFolderOfPath(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsSeparator(path[i]) || path[i] == u':') return path.left(i + 1);
    }
    return QString();
}

QString GetFileExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QString GetDriveRoot(const QString& path) {
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty()) return QString();
    const bool network = trimmed.size() >= 2 && IsSeparator(trimmed[0]) && IsSeparator(trimmed[1]);
    if (network) {
        // "\\server\share\": the share is the root of a network path.
        const QChar separator = trimmed[0];
        qsizetype separators = 0;
        for (qsizetype i = 2; i < trimmed.size(); ++i) {
            // The second separator after the leading pair closes the share: "\\srv\pub\docs" has
            // them at 5 and 9, and the first 10 characters are "\\srv\pub\". Without a second one,
            // as in "\\srv\pub", the line after the loop adds the path's own kind of separator.
            if (IsSeparator(trimmed[i]) && ++separators == 2) return trimmed.left(i + 1);
        }
        return trimmed + separator;
    }
    if (trimmed.size() >= 2 && trimmed[1] == u':' && trimmed[0].isLetter()) return trimmed.left(3);
    // A path of this system: the mount point of the nearest folder that exists.
    QString existing = QFileInfo(trimmed).absoluteFilePath();
    // QStorageInfo needs a path that exists, so missing parts are dropped from the end:
    // "/mnt/x/new/file" becomes "/mnt/x" when "new" is missing. The test for "/" guarantees an
    // end.
    while (!QFileInfo::exists(existing) && existing != QStringLiteral("/")) {
        existing = QFileInfo(existing).absolutePath();
    }
    QString root = QStorageInfo(existing).rootPath();
    if (root.isEmpty()) root = QStringLiteral("/");
    if (!root.endsWith(u'/')) root += u'/';
    return root;
}

QString StripQuotes(const QString& text) {
    QString stripped = text;
    if (stripped.startsWith(u'"')) stripped.remove(0, 1);
    // Looks at what the first step left, so a text that is a single quote becomes empty and is not
    // cut twice.
    if (stripped.endsWith(u'"')) stripped.chop(1);
    return stripped;
}

QString BrowseForFolder(QWidget* owner, const QString& title, bool) {
    return Prompts().BrowseForFolder(owner, title);
}

bool IsPrinterInstalled() {
    if (!Prompts().PrinterNames().isEmpty()) return true;
    Prompts().MsgBox(QStringLiteral("There is no printer installed."), kytCritical, QStringLiteral("Printing"));
    return false;
}

void SetComboDropDownWidth(QComboBox* combo, int width) {
    if (combo && combo->view()) combo->view()->setMinimumWidth(width);
}

// The inner call must handle "_ds" first; the other order would turn it into "Dutys". "_ds per _d"
// becomes "Duties per Duty".
QString ReplaceDutyPlaceholdersInText(const QString& caption) {
    return ReplaceIgnoringCase(ReplaceIgnoringCase(caption, QStringLiteral("_ds"), QStringLiteral("Duties")),
                               QStringLiteral("_d"), QStringLiteral("Duty"));
}

// findChildren goes through all nested levels, so controls inside frames are reached; the window's
// own title is not changed.
void ReplaceDutyPlaceholders(QWidget* window) {
    if (window) ReplaceDutyPlaceholdersInControls(window->findChildren<QWidget*>());
}

void ReplaceDutyPlaceholdersInControls(const QList<QWidget*>& controls) {
    for (QWidget* control : controls) {
        if (auto* check = qobject_cast<QCheckBox*>(control)) {
            check->setText(ReplaceDutyPlaceholdersInText(check->text()));
        } else if (auto* option = qobject_cast<QRadioButton*>(control)) {
            option->setText(ReplaceDutyPlaceholdersInText(option->text()));
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            label->setText(ReplaceDutyPlaceholdersInText(label->text()));
        } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
            frame->setTitle(ReplaceDutyPlaceholdersInText(frame->title()));
        }
    }
}

QString GetShortDateFormatWithDay() {
    const QString pattern = DisplayFormat::EditableShortDatePattern();
    // The test also accepts "dddd", the full weekday name. "dd-MM-yyyy" has no run of three and
    // becomes "ddd dd-MM-yyyy".
    return pattern.contains(QStringLiteral("ddd")) ? pattern : QStringLiteral("ddd ") + pattern;
}

int DaysInMonth(int month, std::optional<int> year) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must precede the table lookup, whose index is month - 1 and has to stay within 0 to 11.
    if (month < 1 || month > 12) ProgramErrors::RaiseSubscriptOutOfRange();
    if (month == 2 && year && IsLeapYear(*year)) return 29;
    return kDays[month - 1];
}

// Century years count only when divisible by 400: 2000 and 2024 are leap years, 1900 is not.
bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool CollectionContains(const QStringList& collection, const QString& value) {
    return collection.contains(value, Qt::CaseSensitive);
}

bool ToBoolean(int32_t value) {
    return value != 0;
}

LogFont FontToLogFont(const QFont& font, int dotsPerInchY) {
    LogFont logFont;
    // Qt reports a point size of -1 for a font set in pixels; its pixel size is then turned into
    // points at 96 dots per inch, so 16 pixels count as 12 points.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    // The point size is rounded before scaling, not only after: 10.4 points at 96 dots per inch
    // count as 10, giving -13.33 and a height of -13, where the unrounded size would give -14.
    const double scaled = -std::nearbyint(points) * dotsPerInchY / 72.0;
    // Half away from zero, as the system's scaling call rounds.
    logFont.height = static_cast<int32_t>(std::round(scaled));
    logFont.weight = font.bold() ? 700 : 400;
    logFont.italic = font.italic() ? 1 : 0;
    logFont.underline = font.underline() ? 1 : 0;
    logFont.strikeOut = font.strikeOut() ? 1 : 0;
    const QByteArray face = font.family().toLatin1();
    // Stops after 31 characters, so the last element keeps the zero it was initialised with and
    // the name is always closed.
    for (qsizetype i = 0; i < face.size() && i < static_cast<qsizetype>(logFont.faceName.size()) - 1; ++i) {
        logFont.faceName[static_cast<size_t>(i)] = face[i];
    }
    return logFont;
}

}  // namespace kyt::Misc
