#include "packageimport/ImportProgram.h"

#include "kyt/app/Main_module.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "kyt/app/BackupAdvice.h"
#include "kyt/toolkit/ListedMessage.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/DamagedCrewMember.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/LockedWrites.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "packageimport/ImportPrompts.h"
#include "packageimport/PackageImport.h"

namespace kyt::packageimport {
namespace {

using Icon = ImportPrompts::Icon;

QString Quoted(const QString& text) {
    return u'\'' + text + u'\'';
}

// The problem as the end of a sentence: the library's texts that are sentences of their own end with their period.
QString Sentence(const QString& problem) {
    return problem.endsWith(u'.') ? problem : problem + u'.';
}

// The name as a load names it: the stem of its first day file in the order of names, where the day files are spelt
// several ways, else the spelling the folder holds.
QString SpeltName(const QStringList& spelt, const QString& name) {
    for (const QString& path : spelt) {
        if (path.endsWith(QStringLiteral(".60D"), Qt::CaseInsensitive)) return QFileInfo(path).completeBaseName();
    }
    return name;
}

}  // namespace

int ImportProgram::Run(const QStringList& arguments) {
    if (!ArgumentsValid(arguments)) return 1;
    const QString packagePath = arguments[0];
    if (!QFileInfo(packagePath).isFile()) {
        m_prompts.Tell(QStringLiteral("KYT package: ") + Quoted(packagePath) + QStringLiteral(" does not exist."),
                       Icon::Exclamation);
        return 1;
    }
    const QString dataFolder = arguments.size() == 2 ? arguments[1] : DefaultDataFolder(m_programFolder);
    // A file whose group a save could not keep or that the disk reported an error on, and a change cut short that the
    // import ended on its way, are told once the import has ended, never while it holds the folder.
    QStringList notices;
    const auto keep = [&notices](const QString& text) { notices << text; };
    kytdb::SafeFile::SetGroupChangeNotice(keep);
    kytdb::SafeFile::SetDiskErrorNotice(keep);
    kytdb::ChangeJournal::SetFinishNotice(keep);
    const int result = Import(packagePath, dataFolder);
    kytdb::SafeFile::SetGroupChangeNotice(nullptr);
    kytdb::SafeFile::SetDiskErrorNotice(nullptr);
    kytdb::ChangeJournal::SetFinishNotice(nullptr);
    TellAll(notices, Icon::Exclamation);
    return result;
}

// Texts of one kind in one message, of many a screenful: a change's end may name every crew member of the folder.
void ImportProgram::TellAll(const QStringList& texts, Icon icon) {
    if (texts.isEmpty()) return;
    ListedMessage message;
    message.items = texts;
    message.separator = QStringLiteral("\n\n");
    m_prompts.TellShortened(message.Text(), message.Details(), icon);
}

bool ImportProgram::ArgumentsValid(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        m_prompts.Tell(QStringLiteral("The KYT package (.kytp) file path was not specified."), Icon::Exclamation);
        return false;
    }
    if (arguments.size() > 2) {
        m_prompts.Tell(QStringLiteral("The program expects one or two command line parameters. Received ") +
                           QString::number(arguments.size()) + QStringLiteral(" arguments from command line: ") +
                           Quoted(arguments.join(u' ')),
                       Icon::Exclamation);
        return false;
    }
    return true;
}

// The name shown comes from the package's entries, which decide whose files are written, not from its file name.
int ImportProgram::Import(const QString& packagePath, const QString& dataFolder) {
    if (!QFileInfo(dataFolder).isDir()) {
        m_prompts.Tell(QStringLiteral("The data folder ") + Quoted(dataFolder) + QStringLiteral(" does not exist."),
                       Icon::Exclamation);
        return 1;
    }
    // An import or restore that a kill stopped is taken back, and a rename or a delete finished, before this import
    // looks at the crew member's files; one that cannot be is told, and stays as it is. The importer shows no crew
    // list: what a finished rename or delete did is told too, so that the question below is understood. What killed
    // programs left of the library's own then goes, as at a load of the folder.
    QStringList finished;
    TellAll(kytdb::ChangeJournal::TakeBackInterrupted(dataFolder, nullptr, &finished), Icon::Exclamation);
    TellAll(finished, Icon::Information);
    kytdb::Data::RemoveLeftovers(dataFolder);
    PackageImport import(dataFolder, packagePath);
    if (!import.Read()) {
        m_prompts.Tell(QStringLiteral("The KYT package ") + Quoted(packagePath) +
                           QStringLiteral(" cannot be imported: ") + Sentence(import.Problem()),
                       Icon::Exclamation);
        return 1;
    }
    const QString name = import.CrewName();
    // A damaged crew member is named as damaged: a whole package replaces them, as a restore does, but no import
    // replaces a folder or a link in a file's place, which the user moves out first.
    const auto damaged =
        import.ReplacesCrewMember() ? kytdb::DamagedCrewMember::FindIn(dataFolder, name) : std::nullopt;
    // A link is refused by the import's own check, which says why no import writes through it.
    if (damaged && damaged->InTheWay && !kytdb::SafeFile::IsLink(damaged->File)) {
        m_prompts.Tell(damaged->Text(), Icon::Exclamation);
        return 1;
    }
    // Files of the name in several spellings are whole: no package takes the place of one spelling beside the other,
    // which the user moves out first, as the load tells.
    // Read's look at the name found them: the folder is not listed again.
    if (const QStringList spelt = import.SpeltFiles(); !spelt.isEmpty()) {
        m_prompts.Tell(kytdb::DamagedCrewMember::OfSpellings(SpeltName(spelt, name), spelt).Text(), Icon::Exclamation);
        return 1;
    }
    if (!AdministratorAllows(dataFolder)) return 1;
    QString question = QStringLiteral("Are you sure you want to import the KYT package for ") + Quoted(name) +
                       QStringLiteral(" into ") + Quoted(dataFolder) + u'?';
    if (damaged) {
        question += QStringLiteral("\n\n") + Quoted(name) + QStringLiteral(" in that folder is damaged: the file ") +
                    Quoted(damaged->File) + u' ' + damaged->Reason +
                    QStringLiteral(". Their files will be replaced by the package's, which makes them whole again.");
    } else if (import.ReplacesCrewMember()) {
        question += QStringLiteral("\n\nThe data of ") + Quoted(name) +
                    QStringLiteral(" already in that folder will be replaced by the package's.");
    } else if (!finished.isEmpty()) {
        // After a rename or a delete the user did not see end, the crew member may be gone from under the name.
        question +=
            QStringLiteral("\n\n") + Quoted(name) +
            QStringLiteral(" is not in that folder now: the package's data will be added as a new crew member.");
    }
    // Asked before any change the user wants, as Kyt tells it at its start.
    if (const QString warning = kytdb::LockedWrites::LocalLocksWarning(dataFolder); !warning.isEmpty())
        question += QStringLiteral("\n\n") + warning;
    if (!m_prompts.Ask(question)) return 1;
    const kytdb::ChangeOutcome imported = import.Import();
    if (imported.IsRefused()) {
        const QString outcome = import.TakenBack()
                                    ? QStringLiteral(" was not imported and the data folder is unchanged: ")
                                    : QStringLiteral(" was not imported: ");
        QString text = QStringLiteral("The KYT package ") + Quoted(packagePath) + outcome + Sentence(import.Problem());
        if (!import.TakenBack()) {
            text += QStringLiteral(" The rest is taken back the next time Kyt or the importer opens the data folder.");
        }
        m_prompts.Tell(text, Icon::Critical);
        return 1;
    }
    if (imported.HasText()) {
        m_prompts.Tell(Quoted(name) + QStringLiteral(" was imported to ") + Quoted(dataFolder) +
                           QStringLiteral(", but ") + Sentence(imported.Text()),
                       Icon::Exclamation);
    } else {
        m_prompts.Tell(Quoted(name) + QStringLiteral(" was successfully imported to ") + Quoted(dataFolder),
                       Icon::Information);
    }
    return 0;
}

// An import replaces a crew member's records, which only the administrator may do; a blank password asks nothing.
// Only the administrator's settings are read: the import opens the folder once, to merge.
bool ImportProgram::AdministratorAllows(const QString& dataFolder) {
    try {
        kytdb::SetupOptionsAll administrator;
        administrator.ReadOptions(dataFolder, kytdb::Data::kAdminName);
        // Damaged settings hold no password to check: they let no import in.
        if (!administrator.Damage().isEmpty()) {
            m_prompts.Tell(QStringLiteral("The administrator's settings file of the data folder ") +
                               Quoted(dataFolder) + u' ' + administrator.Damage() +
                               QStringLiteral(": the administrator's password cannot be checked, so the package was "
                                              "not imported. ") +
                               BackupAdvice::AdminCopyTextOf(dataFolder),
                           Icon::Exclamation);
            return false;
        }
        if (administrator.PasswordMatches(QString()) != 0) return true;
        QString password;
        if (!m_prompts.AskPassword(QStringLiteral("Please enter the password for ") + kytdb::Data::kAdminName +
                                       QStringLiteral(" and then select OK."),
                                   &password)) {
            return false;
        }
        if (administrator.PasswordMatches(password) != 0) return true;
    } catch (const kytdb::KytError& error) {
        m_prompts.Tell(QStringLiteral("The data folder ") + Quoted(dataFolder) +
                           QStringLiteral(" could not be opened: ") + error.Description(),
                       Icon::Critical);
        return false;
    }
    m_prompts.Tell(QStringLiteral("The password is incorrect. The package was not imported."), Icon::Exclamation);
    return false;
}

QString ImportProgram::DefaultDataFolder(const QString& programFolder) {
    QString folder = Main_module::DefaultDataFolder(programFolder);
    if (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    return folder;
}

}  // namespace kyt::packageimport
