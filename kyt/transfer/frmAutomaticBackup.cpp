#include "kyt/transfer/frmAutomaticBackup.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "kyt/app/AutomaticBackupFolder.h"
#include "kyt/app/BackupAdvice.h"
#include "kyt/app/CrewMoment.h"
#include "kyt/toolkit/ListedMessage.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kyt/transfer/BackupZipJudge.h"
#include "kyt/transfer/CrewMomentEntries.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/core/EntryKind.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/FolderEntries.h"
#include "kytdb/core/FolderHandle.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/SharedFolderMode.h"
#include "kytdb/folder/ChangeElsewhere.h"
#include "kytdb/folder/CrewFolderListing.h"
#include "kytdb/folder/DamagedCrewMember.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/UnlistedCrew.h"
#include "kytdb/records/Constants.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "platform/zip/TemporaryZip.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

namespace kyt {
namespace {

using Twips::Place;

const QString kBackupSuffix = QStringLiteral("KYT Pilot Data.zip");
const QString kAdding = QStringLiteral("adding:");
const QString kZipError = QStringLiteral("zip error:");
constexpr int kKeptDays = 90;
// A temporary zip that has not changed for this long is no longer being written by any backup.
constexpr qint64 kLeftoverAgeSeconds = 10 * 60;

QLabel* BoldLabel(QWidget* parent, const QString& text, const char* name, const Twips::Rect& place) {
    QLabel* label = Place(new QLabel(text, parent), name, place);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The day a backup's name starts with, written yyyy-mm-dd; an invalid date when it starts otherwise.
QDate BackupDay(const QString& fileName) {
    if (!fileName.contains(kBackupSuffix, Qt::CaseInsensitive)) return {};
    return QDate::fromString(fileName.left(10), QStringLiteral("yyyy-MM-dd"));
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Every entry of the folder whose name is text, links (dangling ones too) and pipes included, in the order of their
// names; with `undecodable`, the names that are no text, as shown: looked up by their text as decoded, such entries
// would be found missing, and two of them would be one name.
QStringList EntriesOf(const QString& folder, QStringList* undecodable) {
    QStringList names;
    kytdb::FolderEntries::Visit(folder, [&](int, const dirent& entry) {
        if (QString name = kytdb::FolderHandle::TextOfName(entry.d_name); !name.isEmpty()) {
            names << name;
        } else {
            *undecodable << kytdb::FolderHandle::ShownName(entry.d_name);
        }
    });
    std::sort(names.begin(), names.end());
    std::sort(undecodable->begin(), undecodable->end());
    return names;
}

bool IsPlainFile(const QString& folder, const QString& name) {
    const QFileInfo info(QDir(folder).filePath(name));
    return !info.isSymLink() && info.isFile();
}

// What a backup killed while it wrote can leave: its temporary zip (the target's name, a dot and six letters or
// digits, renamed at the end), or the name that earlier versions took first and left empty.
bool IsLeftoverOfABackup(const QFileInfo& file) {
    static const QRegularExpression leftover(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2} (\\(\\d+\\) )?KYT Pilot Data\\.zip(?<temporary>\\.[0-9A-Za-z]{6})?$"));
    const QRegularExpressionMatch match = leftover.match(file.fileName());
    return match.hasMatch() && (match.hasCaptured(u"temporary") || file.size() == 0);
}

bool IsBackupOf(const QString& zipPath, const QString& marker) {
    platform::ZipReader zip;
    return zip.Open(zipPath) && zip.Comment() == marker;
}

// The crew member a name of the folder is a file of (its name without the extension).
QString StemOf(const QString& name) {
    return name.left(name.lastIndexOf(u'.'));
}

bool HoldsFilesOf(const platform::ZipReader& zip, const QStringList& crew) {
    return std::any_of(zip.Entries().begin(), zip.Entries().end(), [&](const platform::ZipReader::Entry& entry) {
        return !entry.isFolder && crew.contains(StemOf(entry.name), Qt::CaseInsensitive);
    });
}

bool Exists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Of this folder's dated zips, newest first, the one that holds the last copy of each of the crew members.
QStringList LastCopiesOf(const QDir& folder, const QString& marker, QStringList crew) {
    QStringList kept;
    const QStringList names = folder.entryList({QStringLiteral("*.zip")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (auto name = names.crbegin(); name != names.crend() && !crew.isEmpty(); ++name) {
        platform::ZipReader zip;
        if (!BackupDay(*name).isValid() || !zip.Open(folder.filePath(*name)) || zip.Comment() != marker) continue;
        const qsizetype before = crew.size();
        crew.removeIf([&](const QString& member) { return HoldsFilesOf(zip, {member}); });
        if (crew.size() != before) kept << *name;
    }
    return kept;
}

// A whole zip that also stands under another name: a backup killed as it put its zip in place, between the zip's
// second link and the removal of its temporary one.
bool IsLinkedElsewhere(const QFileInfo& info) {
    struct stat status {};
    return ::stat(QFile::encodeName(info.filePath()).constData(), &status) == 0 && status.st_nlink > 1;
}

// Never a whole zip, which is a copy someone kept under such a name, but a backup's own that stands in its place too.
void RemoveUnlessWhole(const QFileInfo& info, bool own) {
    platform::ZipReader zip;
    if (!zip.Open(info.filePath()) || zip.Entries().isEmpty() || (own && IsLinkedElsewhere(info)))
        QFile::remove(info.filePath());
}

// The temporary zips of this folder's backups on this computer go at once where no program here writes them any
// more (a backup holds its file's lock from the making on); any other leftover once it has not changed for ten
// minutes, when no backup can still be writing it.
void RemoveLeftoverZips(const QDir& folder, const QByteArray& mark) {
    using platform::TemporaryZip;
    const QDateTime oldEnough = QDateTime::currentDateTimeUtc().addSecs(-kLeftoverAgeSeconds);
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files | QDir::NoSymLinks)) {
        if (!IsLeftoverOfABackup(info)) continue;
        const auto removeOwn = [&] { RemoveUnlessWhole(info, true); };
        const bool own = TemporaryZip::IsMarked(info.fileName(), mark);
        if (own && TemporaryZip::WhileUnwritten(info.filePath(), removeOwn) != TemporaryZip::Writer::Unknown) continue;
        if (info.lastModified() < oldEnough) RemoveUnlessWhole(info, false);
    }
}

// The zip's names with each crew member's files one after another (the shared files first, as listed), so that one
// crew member's reading is in memory at a time; each crew member's files are read as of one moment. Those of
// `leftOut` are not taken.
QStringList ByCrewMember(const QStringList& contents, const QStringList& leftOut, CrewMomentEntries& moments) {
    const auto types = kytdb::KytDatabase().FileTypes();
    QStringList ordered;
    QStringList crew;
    QHash<QString, QStringList> filesOf;
    for (const QString& name : contents) {
        bool crewFile = false;
        for (int16_t i = 1; i <= types->Count() && !crewFile; ++i)
            crewFile = name.endsWith(types->Item(i), Qt::CaseInsensitive);
        if (!crewFile) {
            ordered << name;
            continue;
        }
        // One crew member's files, whatever the letter case of each name.
        const QString stem = StemOf(name);
        if (leftOut.contains(stem, Qt::CaseInsensitive)) continue;
        const QString key = stem.toCaseFolded();
        if (!filesOf.contains(key)) crew << stem;
        filesOf[key] << name;
    }
    for (const QString& stem : crew) {
        ordered << filesOf.value(stem.toCaseFolded());
        moments.AddCrew(stem, filesOf.value(stem.toCaseFolded()));
    }
    return ordered;
}

}  // namespace

frmAutomaticBackup::frmAutomaticBackup(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmAutomaticBackup"));
    setWindowTitle(QStringLiteral("Automatic Backup"));
    setFont(WindowLook::ProgramFont(8));
    Computer = QSysInfo::machineHostName();
    if (Computer.isEmpty()) Computer = QString::fromLatin1(QSysInfo::machineUniqueId());
    Twips::SetWindowSize(*this, 6000, 2760);
    BuildControls();
    WindowLook::CentreOnScreen(*this);
}

frmAutomaticBackup::~frmAutomaticBackup() = default;

void frmAutomaticBackup::BuildControls() {
    auto* banner = Place(new QFrame(this), "picBanner", {0, 0, 6000, 840});
    banner->setAutoFillBackground(true);
    QPalette white = banner->palette();
    white.setColor(QPalette::Window, Qt::white);
    banner->setPalette(white);
    QLabel* heading =
        BoldLabel(banner, QStringLiteral("Automatic Backup"), "lblAutomaticBackup", {240, 300, 3600, 285});
    heading->setFont(WindowLook::ProgramFont(10));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    auto* picture = Place(new QLabel(banner), "imgBackup", {5160, 120, 600, 600});
    picture->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    auto* divider = Place(new QFrame(this), "linDivider", {0, 840, 6000, 30});
    divider->setFrameShape(QFrame::HLine);
    BoldLabel(this, QStringLiteral("Archiving:"), "lblBackup", {240, 1020, 3000, 255});
    lblFile = Place(new QLabel(this), "lblFile", {480, 1320, 5400, 255});
    BoldLabel(this, QStringLiteral("To Zip File:"), "Label1", {240, 1740, 3000, 255});
    txtArchiveFile = Place(new QLineEdit(this), "txtArchiveFile", {480, 2040, 5400, 285});
    txtArchiveFile->setReadOnly(true);
    txtArchiveFile->setFrame(false);
    txtArchiveFile->setFocusPolicy(Qt::NoFocus);
}

QString frmAutomaticBackup::BackupFileName(const QDate& day, int number) {
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd "));
    if (number <= 1) return date + kBackupSuffix;
    return date + QStringLiteral("(%1) ").arg(number) + kBackupSuffix;
}

// The path alone named the folder in earlier versions' zips, and one path (the default folder of one user name) is
// found on many computers: the computer's name makes the marker differ, so such a zip is taken for another folder's.
QString frmAutomaticBackup::BackupMarker(const QString& dataFolder, const QString& computer) {
    const QFileInfo folder(dataFolder);
    const QString path =
        folder.canonicalFilePath().isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : folder.canonicalFilePath();
    return QStringLiteral("Kyt automatic backup of the data folder ") + path + QStringLiteral("/ on the computer ") +
           computer;
}

// Today's zip of another data folder, or one that cannot tell whose it is, is never replaced: a copy of a data folder
// that backs up into the same folder writes beside it instead.
QString frmAutomaticBackup::BackupPath(const QString& marker, const QString& backupFolder, const QDate& day,
                                       const QStringList& keptFor, BackupZipJudge* judge) {
    BackupZipJudge once(marker);
    if (!judge) judge = &once;
    for (int number = 1;; ++number) {
        const QString path = kytdb::Misc::PathCombine(backupFolder, BackupFileName(day, number));
        if (!Exists(path) || judge->Replaceable(path, keptFor)) return path;
    }
}

// Named one by one rather than by patterns: a file of a crew member the folder does not list is no part of it.
QStringList frmAutomaticBackup::ContentsList(const QString& dataFolder, QStringList* undecodable) {
    const kytdb::KytDatabase database;
    QStringList notText;
    const QStringList entries = EntriesOf(dataFolder, &notText);
    QStringList contents;
    const QStringList shared = QStringList{QStringLiteral("Aircraft.dat"), QStringLiteral("GlobalOptions.dat")} +
                               database.Notifications()->DataFileNames();
    for (const QString& name : shared) {
        for (const QString& entry : entries)
            if (SameName(entry, name)) contents.append(entry);
    }
    // Looked up once for each of the folder's files: a set of the names folded, not a search of the list.
    QSet<QString> crew;
    for (const QString& name : database.GetPilotNamesInDirectory(dataFolder)) crew.insert(name.toCaseFolded());
    const QString settings = database.Constants()->ConfigExtension();
    const auto types = database.FileTypes();
    for (int16_t i = 1; i <= types->Count(); ++i) {
        const QString extension = types->Item(i);
        for (const QString& entry : entries) {
            if (!entry.endsWith(extension, Qt::CaseInsensitive)) continue;
            const QString stem = entry.chopped(extension.size());
            const bool own = crew.contains(stem.toCaseFolded()) ||
                             (SameName(extension, settings) && kytdb::Data::IsReservedPilotName(stem));
            if (own || !IsPlainFile(dataFolder, entry)) contents.append(entry);
        }
        if (!undecodable) continue;
        for (const QString& entry : notText) {
            if (entry.endsWith(extension, Qt::CaseInsensitive)) undecodable->append(entry);
        }
    }
    return contents;
}

void frmAutomaticBackup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_started) return;
    m_started = true;
    // Queued, so that the window is on the screen before the work starts.
    QMetaObject::invokeMethod(this, &frmAutomaticBackup::RunBackup, Qt::QueuedConnection);
}

void frmAutomaticBackup::reject() {
    if (m_finished) QDialog::reject();
}

void frmAutomaticBackup::RunBackup() {
    repaint();
    const kytdb::ChangeOutcome backup = CreateBackup(DataFolder, BackupFolder);
    const bool created = backup.IsDone();
    if (created) {
        DeleteOldBackups();
        if (!m_leftOut.isEmpty()) {
            ReportLeftOut();
        } else if (DisplayMessageOnComplete) {
            Prompts().MsgBox(QStringLiteral("The backup has completed successfully."), kytInformation, windowTitle());
        }
    } else {
        ReportFailure(backup.Text());
    }
    m_finished = true;
    done(created ? Accepted : Rejected);
}

void frmAutomaticBackup::ReportFailure(const QString& why) {
    const QString crlf = QStringLiteral("\r\n");
    Prompts().MsgBox(QStringLiteral("An error occured creating the backup file '") + m_zipFileName + "'." + crlf +
                         "Error Description: " + why + crlf +
                         "To change the backup folder, select the 'Pilot Summary' window, then 'File' > 'Archive' "
                         "and then the 'Automatic Backup' tab.",
                     kytInformation, windowTitle());
}

// What the texts a message leaves out are: the crew members come first in the list, the files after them.
QString frmAutomaticBackup::MoreText(qsizetype count, qsizetype crew) {
    const qsizetype crewHidden = std::max<qsizetype>(0, crew - ListedMessage::kShown);
    const qsizetype filesHidden = count - std::max(crew, ListedMessage::kShown);
    if (crewHidden > 0 && filesHidden > 0) return QStringLiteral("files and crew members");
    if (crewHidden > 0) return crewHidden == 1 ? QStringLiteral("crew member") : QStringLiteral("crew members");
    return filesHidden == 1 ? QStringLiteral("file") : QStringLiteral("files");
}

// Shown on both roads: a backup that lacks a file must not pass for a whole one.
void frmAutomaticBackup::ReportLeftOut() {
    ListedMessage message;
    message.head = QStringLiteral("The backup has completed, but left out:");
    for (const QString& leftOut : m_leftOut) message.items << leftOut + u'.';
    message.more = MoreText(m_leftOut.size(), m_crewLeftOut);
    QStringList tail;
    if (!m_keptEarlier.isEmpty())
        tail << QStringLiteral("Today's earlier backup '") + m_keptEarlier +
                    (m_damaged.isEmpty() ? QStringLiteral("' was kept: it holds their copy from before that change.")
                                         : QStringLiteral("' was kept: it holds their copy from before the damage."));
    const bool admin = m_damaged.contains(kytdb::Data::kAdminName, Qt::CaseInsensitive);
    // Only copies that are there are named: a crew member whom no backup holds whole is told so. Of a damaged one,
    // with how to restore it; of one left out for a change, where it is alone.
    QStringList withoutCopy;
    // Of the crew members the message shows: the others' copies are looked for in the crew summary's list.
    for (const QString& name : m_keptFor.mid(0, ListedMessage::kShown)) {
        if (kytdb::Data::IsReservedPilotName(name) || m_spelt.contains(name)) continue;
        const QString copy = m_damaged.contains(name) ? BackupAdvice::WholeCopyText(name, BackupFolder)
                                                      : BackupAdvice::LastCopyText(name, BackupFolder);
        if (copy.isEmpty()) {
            withoutCopy << u'\'' + name + u'\'';
        } else if (tail.size() < ListedMessage::kShown) {
            tail << copy;
        }
    }
    if (!withoutCopy.isEmpty())
        tail << QStringLiteral("No backup that Kyt knows of holds a whole copy of ") +
                    ListedMessage::Names(withoutCopy) + u'.';
    if (!m_spelt.isEmpty())
        tail << QStringLiteral(
            "Move the files of all but one spelling of such a name out of the data folder; the one left is backed up "
            "then.");
    if (admin) tail << BackupAdvice::AdminCopyText(BackupFolder);
    tail << QStringLiteral("A backup never reads through a link or anything but a plain file.");
    message.tail = tail.join(QStringLiteral("\n\n"));
    message.Show(kytExclamation, windowTitle());
}

kytdb::ChangeOutcome frmAutomaticBackup::CreateBackup(const QString& dataFolder, const QString& backupFolder) {
    m_errorText.clear();
    m_leftOut.clear();
    m_keptEarlier.clear();
    const QStringList damaged = LeaveOutDamaged(dataFolder);
    const QString marker = BackupMarker(dataFolder, Computer);
    const QDate today = Prompts().Now().date();
    BackupZipJudge judge(marker);
    m_zipFileName = BackupPath(marker, backupFolder, today, damaged, &judge);
    txtArchiveFile->setText(
        txtArchiveFile->fontMetrics().elidedText(m_zipFileName, Qt::ElideMiddle, txtArchiveFile->width() - 8));
    // A folder that was moved or deleted since it was chosen is made again, as the default one is at start-up.
    if (backupFolder.trimmed().isEmpty())
        return kytdb::ChangeOutcome::Refused(QStringLiteral("No backup folder is set."));
    QString failedFolder;
    QString reason;
    if (!AutomaticBackupFolder::Make(backupFolder, &failedFolder, &reason))
        return kytdb::ChangeOutcome::Refused(QStringLiteral("The folder '") + failedFolder +
                                             QStringLiteral("' could not be made: ") + reason);
    // Before the name is chosen: an empty name that an earlier version's backup left frees the day's name.
    RemoveLeftoverZips(QDir(backupFolder), platform::TemporaryZip::MarkOf(marker));
    m_zipFileName = BackupPath(marker, backupFolder, today, damaged, &judge);
    // The zip a backup that left nobody out would replace: kept where this one landed elsewhere, for a crew member it
    // left out (damaged, or found changing only as it was written).
    const QString earlier = BackupPath(marker, backupFolder, today, {}, &judge);
    const bool written = WriteZip(dataFolder, marker, damaged, today, judge);
    if (written && earlier != m_zipFileName && Exists(earlier)) m_keptEarlier = QFileInfo(earlier).fileName();
    // A zip that failed without a word from the writer is refused all the same, never told as a backup.
    return written ? kytdb::ChangeOutcome::Done() : kytdb::ChangeOutcome::Refused(m_errorText);
}

// A crew member is left out whole, as the load leaves them out of its table; the installation's settings when they
// are cut short or no file of their own, which a backup must not carry over a whole copy. So is a crew member that
// another program is still changing after the waits a load makes (ChangeElsewhere::DamageOf): left out for that
// change, not as damaged, and today's earlier zip with their copy kept all the same. So is every crew member whose
// files stand though the listing gives no name for them (UnlistedCrew): a day file that is no regular file, gone, or
// one name in several spellings.
QStringList frmAutomaticBackup::LeaveOutDamaged(const QString& dataFolder) {
    QStringList damaged;
    m_damaged.clear();
    m_keptFor.clear();
    m_partlyLeftOut.clear();
    const kytdb::KytDatabase database;
    // One listing gives the names and those in several spellings, as a load's does.
    const auto listing = kytdb::CrewFolderListing::Of(dataFolder, kytdb::Data::kMaxListedPilots);
    for (const QString& name : listing.Names) {
        bool changing = false;
        const auto found = kytdb::ChangeElsewhere::DamageOf(dataFolder, name, &changing);
        if (!found && !changing) continue;
        damaged << name;
        if (found) m_damaged << name;
        m_leftOut << u'\'' + name + QStringLiteral("' (") +
                         (changing ? kytdb::ChangeElsewhere::LeftOutText() : found->Cause()) + u')';
    }
    m_spelt.clear();
    for (kytdb::UnlistedCrew& unlisted : kytdb::UnlistedCrew::Of(listing, dataFolder, damaged)) {
        using Why = kytdb::UnlistedCrew::Why;
        // Of a name whose day file is gone, the zip names itself what is no plain file; only plain files need a word.
        if (unlisted.Gone) {
            unlisted.Gone->Files.removeIf(
                [&](const QString& path) { return !IsPlainFile(dataFolder, QFileInfo(path).fileName()); });
            if (unlisted.Gone->Files.isEmpty()) continue;
            unlisted.Cause = unlisted.Gone->Cause();
        }
        if (unlisted.Reason == Why::Spellings) m_spelt << unlisted.Name;
        // Their last whole copy is kept and pointed to, as a damaged crew member's is; no restore mends a spelling.
        if (unlisted.Reason == Why::Damaged || unlisted.Reason == Why::DayFileGone) m_damaged << unlisted.Name;
        damaged << unlisted.Name;
        m_leftOut << u'\'' + unlisted.Name + QStringLiteral("' (") + unlisted.Cause + u')';
    }
    m_crewLeftOut = m_leftOut.size();
    const QString admin =
        kytdb::PathLookup::Resolve(dataFolder, kytdb::Data::kAdminName + database.Constants()->ConfigExtension());
    if (Exists(admin)) {
        if (const QString reason = kytdb::SetupOptionsAll::DamageOf(admin); !reason.isEmpty()) {
            damaged << kytdb::Data::kAdminName;
            m_damaged << kytdb::Data::kAdminName;
            m_leftOut << u'\'' + QFileInfo(admin).fileName() + QStringLiteral("' (the file '") + admin +
                             QStringLiteral("' ") + reason + u')';
        }
    }
    m_keptFor = damaged;
    return damaged;
}

// No name holds anything but a whole zip: the zip is written under its temporary name and takes the day's name only
// once whole, a free one only while it is still free (another computer's backup may have taken it meanwhile), and
// the next name then. A crew member whose files another program kept changing through every reading (or a logbook
// save of theirs that a kill cut short) is left out and the zip written again without them, each such crew member
// once; like a damaged one, their copy in a zip of today is never replaced.
bool frmAutomaticBackup::WriteZip(const QString& dataFolder, const QString& marker, const QStringList& damaged,
                                  const QDate& day, BackupZipJudge& judge) {
    QStringList undecodable;
    QStringList contents;
    for (const QString& name : ContentsList(dataFolder, &undecodable)) {
        if (!damaged.contains(StemOf(name), Qt::CaseInsensitive)) contents << name;
    }
    QStringList changing;
    QStringList cutShort;
    std::unique_ptr<platform::ZipWriter> zip;
    bool written = false;
    for (;;) {
        zip = std::make_unique<platform::ZipWriter>(kytdb::EntryKind::OpenRegularAt);
        zip->SetProgressHandler([this](const QString& line) { OnZipProgress(line); });
        zip->ClearFilePatterns();
        zip->ZipFileName = m_zipFileName;
        // A file the zip leaves out (no plain file) is of someone whose earlier copy is kept too: the writer names
        // them before it lands.
        zip->Landing = [&, backupFolder = QFileInfo(m_zipFileName).absolutePath()] {
            QStringList keptFor = m_keptFor;
            for (const QString& name : zip->LeftOut()) keptFor << StemOf(name);
            const QString path = BackupPath(marker, backupFolder, day, keptFor, &judge);
            return platform::ZipLanding{path, Exists(path)};
        };
        zip->TemporaryMark = platform::TemporaryZip::MarkOf(marker);
        zip->BaseFolder = dataFolder;
        zip->Comment = marker;
        CrewMomentEntries moments(dataFolder);
        for (const QString& name : ByCrewMember(contents, changing, moments))
            zip->AddFile(kytdb::Misc::PathCombine(zip->BaseFolder, name));
        zip->SetEntryReader(moments.Reader());
        m_errorText.clear();
        // Every failure counts, also one the writer had no progress line for.
        written = zip->Run();
        if (written || moments.Changing().isEmpty() || changing.contains(moments.Changing(), Qt::CaseInsensitive))
            break;
        changing << moments.Changing();
        m_keptFor << moments.Changing();
        if (moments.ChangeCutShort()) cutShort << moments.Changing();
    }
    for (const QString& name : changing) {
        m_leftOut.insert(m_crewLeftOut++,
                         u'\'' + name + QStringLiteral("' (") +
                             (cutShort.contains(name) ? CrewMoment::CutShortLeftOutText()
                                                      : QStringLiteral("another program kept changing their files as "
                                                                       "they were read; back them up once it has saved "
                                                                       "them")) +
                             u')');
    }
    if (written) m_zipFileName = zip->LandedPath();
    // Another member of a group that shares the folder prunes it in its turn.
    if (written) kytdb::SharedFolderMode::ApplyTo(m_zipFileName);
    for (const QString& name : zip->LeftOut()) {
        m_partlyLeftOut << StemOf(name);
        const QString kind = kytdb::EntryKind::NotOwnFile(kytdb::Misc::PathCombine(dataFolder, name));
        m_leftOut << u'\'' + kytdb::FolderHandle::ShownName(name) + QStringLiteral("' (") +
                         (kind.isEmpty() ? QStringLiteral("no plain file") : kind) + u')';
    }
    for (const QString& name : undecodable)
        m_leftOut << u'\'' + name + QStringLiteral("' (its name is not UTF-8 text: no crew member's file)");
    if (!written && m_errorText.isEmpty()) m_errorText = zip->LastError().trimmed();
    // libzip's words ("Renaming temporary file failed: Device or resource busy") tell no user what to do.
    if (!written && zip->LastSystemError() == EBUSY)
        m_errorText = QStringLiteral("The earlier zip of that name could not be replaced: ") +
                      kytdb::ErrorDescriptions::MoveReason(EBUSY) + u'.';
    return written && m_errorText.isEmpty();
}

void frmAutomaticBackup::OnZipProgress(const QString& sMsg) {
    if (sMsg.contains(kAdding)) {
        lblFile->setText(QString(sMsg).remove(kAdding).trimmed());
        lblFile->repaint();
    } else if (sMsg.contains(kZipError)) {
        m_errorText = QString(sMsg).remove(kZipError).remove(QLatin1Char('\n')).trimmed();
    }
}

// Another computer's zips, or another data folder's, may share the backup folder: only a zip whose comment names
// this folder on this computer is this backup's to prune.
void frmAutomaticBackup::DeleteOldBackups() {
    const QDate cutOff = Prompts().Now().date().addDays(-kKeptDays);
    const QString marker = BackupMarker(DataFolder, Computer);
    const QDir folder(BackupFolder);
    // The last copy of a crew member the backup left out stays, however old: it may be the only whole one there is.
    const QStringList lastCopies = LastCopiesOf(folder, marker, m_keptFor + m_partlyLeftOut);
    // One pass over one listing: a file that cannot be deleted is passed over, never found again and again.
    for (const QString& name :
         folder.entryList({QStringLiteral("*.zip")}, QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        const QDate day = BackupDay(name);
        if (day.isValid() && day < cutOff && !lastCopies.contains(name) && IsBackupOf(folder.filePath(name), marker))
            QFile::remove(folder.filePath(name));
    }
}

}  // namespace kyt
