#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace kytdb {

class Administrator;
class Constants;
class FileTypes;
class GlobalOptions;
class Pilots;
class UserLicenceAgreement;

// The library's root object, the one a program creates itself. It holds no state: every root object of a thread
// sees the same open database, and what it hands out is made afresh on every read.
class KytDatabase {
public:
    KytDatabase() = default;

    std::shared_ptr<kytdb::Administrator> Administrator() const;
    std::shared_ptr<kytdb::Constants> Constants() const;
    std::shared_ptr<kytdb::Pilots> Pilots() const;
    // Filled from the global options record and the credential store.
    std::shared_ptr<GlobalOptions> Options() const;
    std::shared_ptr<kytdb::FileTypes> FileTypes() const;
    // The crew-member names of any folder (the stems of its ".60D" files); nothing is opened or loaded.
    QStringList GetPilotNamesInDirectory(const QString& strDirectory) const;
    std::shared_ptr<kytdb::UserLicenceAgreement> UserLicenceAgreement() const;

    // Opens the database on the folder; when that fails, the database opened before stays as it was.
    void OpenDatabase(const QString& strDataDirectory);
    void CloseDatabase();
    // Reloads everything from the data folder.
    void Refresh();
};

}  // namespace kytdb
