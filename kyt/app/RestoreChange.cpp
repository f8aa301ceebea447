#include "kyt/app/RestoreChange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/core/ForeignFile.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/data/JournaledRegisterMerge.h"
#include "kytdb/records/ChangeJournal.h"
#include "kytdb/records/DataFolder.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/LoggedAircraftCheck.h"
#include "kytdb/records/RegisterMerge.h"
#include "kytdb/records/SharedFilesLock.h"

namespace kyt {
namespace {

// Inside the working folder: what the change brings, until it lands.
const QString kKept = QStringLiteral("incoming");

}  // namespace

RestoreChange::RestoreChange(const QString& dataFolder, const QStringList& crew, std::function<void(Step)> stepObserver)
    : m_dataFolder(dataFolder), m_crew(crew), m_stepObserver(std::move(stepObserver)) {}

RestoreChange::~RestoreChange() = default;

// Every file the change may write is noted with whether it exists, also those a load makes for a crew member.
bool RestoreChange::Begin(const QStringList& otherFiles, QString* error) {
    // The files of a name that an unfinished change names are that change's to move.
    for (const QString& name : m_crew) {
        *error = kytdb::ChangeJournal::KeptForChange(m_dataFolder, name);
        if (!error->isEmpty()) return false;
    }
    m_journal = std::make_unique<kytdb::ChangeJournal>(kytdb::ChangeJournal::Kind::Restore, m_dataFolder, m_crew);
    if (!m_journal->IsValid()) {
        *error = m_journal->Problem();
        m_journal.reset();
        return false;
    }
    const auto fileTypes = kytdb::KytDatabase().FileTypes();
    QStringList files;
    for (const QString& name : m_crew) {
        for (int16_t type = 1; type <= fileTypes->Count(); ++type) {
            files << kytdb::PathLookup::Resolve(m_dataFolder, name + fileTypes->Item(type));
        }
    }
    files << otherFiles;
    if (!m_journal->Begin(files, error)) return false;
    Reached(Step::Begun);
    return true;
}

bool RestoreChange::Write(const QString& path, const QByteArray& bytes, QString* error) {
    const bool replacing = QFileInfo::exists(path);
    // A folder in a file's place would be set aside whole, and no take-back puts back anything but a file.
    if (replacing && !QFileInfo(path).isFile()) {
        *error = QStringLiteral("The file '") + path + QStringLiteral("' cannot be replaced: it is not a file.");
        return false;
    }
    if (!m_journal->SetAside(path, error)) return false;
    if (replacing) Reached(Step::FileSetAside);
    if (!kytdb::SafeFile::Write(path, bytes, error)) return false;
    Reached(Step::FileWritten);
    return true;
}

QString RestoreChange::Keep(const QString& name, const QByteArray& bytes, QString* error) {
    const QDir working(m_journal->WorkingFolder());
    if (!working.exists(kKept) && !working.mkdir(kKept)) {
        *error = QStringLiteral("The folder '") + working.filePath(kKept) + QStringLiteral("' could not be made.");
        return {};
    }
    const QString path = working.filePath(kKept + u'/' + name);
    return kytdb::SafeFile::Write(path, bytes, error) ? path : QString();
}

bool RestoreChange::MergeRegisterInto(const QString& incomingRegister, const QStringList& keptLogbooks,
                                      QString* error) {
    if (!kytdb::JournaledRegisterMerge::RunInFolder(*m_journal, m_dataFolder, incomingRegister, keptLogbooks, error,
                                                    [this] { Reached(Step::AircraftNoted); }))
        return false;
    Reached(Step::AircraftMerged);
    return true;
}

bool RestoreChange::MergeNamedAircraft(const QString& keptRegister, const QStringList& keptLogbooks, QString* error) {
    const QString named =
        Keep(QStringLiteral("named-aircraft"),
             kytdb::RegisterMerge::NamedBy(kytdb::RegisterMerge::ReadIncoming(keptRegister), keptLogbooks), error);
    return !named.isEmpty() && MergeRegisterInto(named, keptLogbooks, error);
}

bool RestoreChange::WriteKept(const QString& keptPath, const QString& path, QString* error) {
    QFile kept(keptPath);
    QByteArray bytes;
    if (kept.open(QIODevice::ReadOnly)) bytes = kept.readAll();
    if (kept.error() == QFileDevice::NoError) return Write(path, bytes, error);
    *error = kept.errorString();
    return false;
}

bool RestoreChange::Commit(QString* error) {
    return m_journal->Commit(error);
}

namespace {

bool IsOpenFolder(const QString& folder) {
    return kytdb::Data::IsDataFolder(folder);
}

}  // namespace

bool RestoreChange::Land(const std::function<bool(QString* error)>& land, QString* error) {
    try {
        const kytdb::SharedFilesLock lock(m_dataFolder);
        if (const QStringList left = kytdb::ChangeJournal::TakeBackInterrupted(m_dataFolder); !left.isEmpty()) {
            *error = left.join(u'\n');
            return false;
        }
        Reached(Step::Decided);
        if (!land(error)) return false;
        if (IsOpenFolder(m_dataFolder)) kytdb::KytDatabase().Refresh();
        Reached(Step::Merged);
        return Commit(error);
    } catch (const kytdb::KytError& failure) {
        *error = failure.Description();
        return false;
    }
}

QStringList RestoreChange::Stop(const QString& error) {
    const QString problems = m_journal ? m_journal->RollBack() : QString();
    QStringList told;
    // Only the folder the library has open is read again: a backup's stop leaves that folder as it was.
    if (!error.isEmpty() && IsOpenFolder(m_dataFolder)) {
        try {
            kytdb::KytDatabase().Refresh();
        } catch (const kytdb::KytError&) {
            // The folder is as it was; a reload that fails leaves the previous data loaded, which is that.
        }
    }
    if (!error.isEmpty()) told << error;
    if (!problems.isEmpty()) told << QStringLiteral("The data folder could not be put back as it was: ") + problems;
    return told;
}

void RestoreChange::Reached(Step step) const {
    if (m_stepObserver) m_stepObserver(step);
}

QString RestoreChange::LogbookProblem(const QString& logbookPath, const QString& registerPath) {
    for (const QString& path : {logbookPath, registerPath}) {
        const QString refused = kytdb::ForeignFile::Problem(path);
        if (!refused.isEmpty()) return refused;
    }
    try {
        const QString reason = kytdb::LoggedAircraftCheck::Of(logbookPath, registerPath).Reason();
        return reason.isEmpty() ? reason : QStringLiteral("the logbook has entries, but ") + reason;
    } catch (const kytdb::KytError& error) {
        return QStringLiteral("the logbook could not be read: ") + error.Description();
    }
}

}  // namespace kyt
