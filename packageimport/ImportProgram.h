#pragma once

#include <QString>
#include <QStringList>

#include "packageimport/ImportPrompts.h"

namespace kyt::packageimport {

// The importer from its arguments to its last message: the package, then optionally the data folder.
class ImportProgram {
public:
    // programFolder: where the program lies, for the default data folder.
    ImportProgram(ImportPrompts& prompts, const QString& programFolder)
        : m_prompts(prompts), m_programFolder(programFolder) {}

    // The arguments after the program's own name; the result is the program's exit code (0 once imported).
    int Run(const QStringList& arguments);

    // The folder Kyt opens when it is started without one: its own folder when that holds the administrator's
    // settings (an installation kept beside the program), else the per-user folder "Kyt".
    static QString DefaultDataFolder(const QString& programFolder);

private:
    bool ArgumentsValid(const QStringList& arguments);
    void TellAll(const QStringList& texts, ImportPrompts::Icon icon);
    int Import(const QString& packagePath, const QString& dataFolder);
    bool AdministratorAllows(const QString& dataFolder);

    ImportPrompts& m_prompts;
    QString m_programFolder;
};

}  // namespace kyt::packageimport
