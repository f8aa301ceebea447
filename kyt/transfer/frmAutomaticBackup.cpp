#include "kyt/transfer/frmAutomaticBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include "kyt/app/AutomaticBackupFolder.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/core/Misc.h"
#include "kytdb/records/FileTypes.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

namespace kyt {
namespace {

using Twips::Place;

const QString kBackupSuffix = QStringLiteral("KYT Pilot Data.zip");
const QString kAdding = QStringLiteral("adding:");
const QString kZipError = QStringLiteral("zip error:");
constexpr int kKeptDays = 90;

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

// What a backup zip carries as its comment to say which data folder it is of. The entries are the data folder's
// files alone, as a restore expects them.
QString BackupMarker(const QString& dataFolder) {
    const QFileInfo folder(dataFolder);
    const QString path =
        folder.canonicalFilePath().isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : folder.canonicalFilePath();
    return QStringLiteral("Kyt automatic backup of the data folder ") + path + u'/';
}

bool IsBackupOf(const QString& zipPath, const QString& marker) {
    platform::ZipReader zip;
    return zip.Open(zipPath) && zip.Comment() == marker;
}

}  // namespace

frmAutomaticBackup::frmAutomaticBackup(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmAutomaticBackup"));
    setWindowTitle(QStringLiteral("Automatic Backup"));
    setFont(WindowLook::ProgramFont(8));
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

// Today's zip of another data folder, or one that cannot tell whose it is, is never replaced: a copy of a data folder
// that backs up into the same folder writes beside it instead.
QString frmAutomaticBackup::BackupPath(const QString& dataFolder, const QString& backupFolder, const QDate& day) {
    const QString marker = BackupMarker(dataFolder);
    for (int number = 1;; ++number) {
        const QString path = kytdb::Misc::PathCombine(backupFolder, BackupFileName(day, number));
        if (!QFileInfo::exists(path) || IsBackupOf(path, marker)) return path;
    }
}

QStringList frmAutomaticBackup::ContentsList() {
    QStringList contents = {QStringLiteral("Aircraft.dat"), QStringLiteral("GlobalOptions.dat")};
    kytdb::KytDatabase database;
    contents += database.Notifications()->DataFileNames();
    const auto types = database.FileTypes();
    for (int16_t i = 1; i <= types->Count(); ++i) contents.append(QStringLiteral("*") + types->Item(i));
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
    const bool created = CreateBackup(DataFolder, BackupFolder);
    if (created) {
        DeleteOldBackups();
        if (DisplayMessageOnComplete)
            Prompts().MsgBox(QStringLiteral("The backup has completed successfully."), kytInformation, windowTitle());
    } else {
        ReportFailure();
    }
    m_finished = true;
    done(created ? Accepted : Rejected);
}

void frmAutomaticBackup::ReportFailure() {
    const QString crlf = QStringLiteral("\r\n");
    Prompts().MsgBox(QStringLiteral("An error occured creating the backup file '") + m_zipFileName + "'." + crlf +
                         "Error Description: " + m_errorText + crlf +
                         "To change the backup folder, select the 'Pilot Summary' window, then 'File' > 'Archive' "
                         "and then the 'Automatic Backup' tab.",
                     kytInformation, windowTitle());
}

bool frmAutomaticBackup::CreateBackup(const QString& dataFolder, const QString& backupFolder) {
    m_errorText.clear();
    m_zipFileName = BackupPath(dataFolder, backupFolder, Prompts().Now().date());
    txtArchiveFile->setText(
        txtArchiveFile->fontMetrics().elidedText(m_zipFileName, Qt::ElideMiddle, txtArchiveFile->width() - 8));
    // A folder that was moved or deleted since it was chosen is made again, as the default one is at start-up.
    if (backupFolder.trimmed().isEmpty()) {
        m_errorText = QStringLiteral("No backup folder is set.");
        return false;
    }
    QString failedFolder;
    QString reason;
    if (!AutomaticBackupFolder::Make(backupFolder, &failedFolder, &reason)) {
        m_errorText = QStringLiteral("The folder '") + failedFolder + QStringLiteral("' could not be made: ") + reason;
        return false;
    }
    platform::ZipWriter zip;
    zip.SetProgressHandler([this](const QString& line) { OnZipProgress(line); });
    zip.ClearFilePatterns();
    zip.ZipFileName = m_zipFileName;
    zip.BaseFolder = dataFolder;
    zip.Comment = BackupMarker(dataFolder);
    for (const QString& name : ContentsList()) zip.AddFilePattern(kytdb::Misc::PathCombine(zip.BaseFolder, name));
    // Every failure counts, also one the writer had no progress line for.
    const bool written = zip.Run();
    if (!written && m_errorText.isEmpty()) m_errorText = zip.LastError().trimmed();
    return written && m_errorText.isEmpty();
}

void frmAutomaticBackup::OnZipProgress(const QString& sMsg) {
    if (sMsg.contains(kAdding)) {
        lblFile->setText(QString(sMsg).remove(kAdding).trimmed().toUpper());
        lblFile->repaint();
    } else if (sMsg.contains(kZipError)) {
        m_errorText = QString(sMsg).remove(kZipError).remove(QLatin1Char('\n')).trimmed();
    }
}

void frmAutomaticBackup::DeleteOldBackups() {
    const QDate cutOff = Prompts().Now().date().addDays(-kKeptDays);
    const QDir folder(BackupFolder);
    // One pass over one listing: a file that cannot be deleted is passed over, never found again and again.
    for (const QString& name : folder.entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name)) {
        const QDate day = BackupDay(name);
        if (day.isValid() && day < cutOff) QFile::remove(folder.filePath(name));
    }
}

}  // namespace kyt
