#include "kytdb/api/KytDatabase.h"

#include "kytdb/api/Administrator.h"
#include "kytdb/api/LibraryServices.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/api/PilotsSummaryItems.h"
#include "kytdb/api/SummaryItemTitles.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/AircraftStore.h"
#include "kytdb/data/AircraftTypeSet.h"
#include "kytdb/data/Data.h"
#include "kytdb/folder/DayFileGone.h"
#include "kytdb/records/Constants.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/UserLicenceAgreement.h"
#include "kytdb/settings/CrewGroups.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/GlobalOptionsMapping.h"
#include "kytdb/settings/PilotSettingsMapping.h"
#include "kytdb/settings/SummaryItemSetups.h"

namespace kytdb {

KytDatabase::KytDatabase() {
    LibraryServices::Install();
}

std::shared_ptr<Administrator> KytDatabase::Administrator() const {
    return std::make_shared<kytdb::Administrator>();
}

std::shared_ptr<Constants> KytDatabase::Constants() const {
    return std::make_shared<kytdb::Constants>();
}

std::shared_ptr<CrewGroups> KytDatabase::CrewGroups() const {
    return Data::NewCrewGroups();
}

std::shared_ptr<Notifications> KytDatabase::Notifications() const {
    return NewNotifications();
}

std::shared_ptr<Pilots> KytDatabase::Pilots() const {
    return NewPilots();
}

std::shared_ptr<AircraftSet> KytDatabase::Aircraft() const {
    return NewAircraftSet();
}

std::shared_ptr<AircraftTypeSet> KytDatabase::AircraftTypes() const {
    return std::make_shared<AircraftTypeSet>();
}

bool KytDatabase::LogbookMode() const {
    return Data::GetLogbookMode();
}

std::shared_ptr<GlobalOptions> KytDatabase::Options() const {
    return Data::GetGlobalOptions();
}

std::shared_ptr<FileTypes> KytDatabase::FileTypes() const {
    return Data::NewFileTypes();
}

QStringList KytDatabase::GetPilotNamesInDirectory(const QString& strDirectory) const {
    return Data::GetPilotNamesInFolder(strDirectory, Data::kMaxListedPilots);
}

QStringList KytDatabase::PilotFilesLeftOut() const {
    return Data::PilotFilesLeftOut();
}

QStringList KytDatabase::DamagedPilots() const {
    QStringList texts;
    for (const DamagedCrewMember& damaged : Data::DamagedPilots()) texts << damaged.Text();
    return texts;
}

QStringList KytDatabase::DamagedSharedFiles() const {
    return Data::DamagedSharedFiles();
}

QStringList KytDatabase::DamagedPilotNames() const {
    QStringList names;
    for (const DamagedCrewMember& damaged : Data::DamagedPilots()) names << damaged.Name;
    return names;
}

QString KytDatabase::DamagedPilotText(const QString& name) const {
    const DamagedCrewMember* damaged = Data::FindDamagedPilot(name);
    return damaged ? damaged->Text() : QString();
}

QStringList KytDatabase::PilotsWithoutDayFile() const {
    QStringList texts;
    for (const DayFileGone& gone : Data::PilotsWithoutDayFile()) texts << gone.Text();
    return texts;
}

QStringList KytDatabase::PilotNamesWithoutDayFile() const {
    QStringList names;
    for (const DayFileGone& gone : Data::PilotsWithoutDayFile()) names << gone.Name;
    return names;
}

QStringList KytDatabase::PilotsBeingChanged() const {
    QStringList texts;
    for (const QString& name : Data::PilotsChangedElsewhere()) texts << Data::PilotChangingText(name);
    return texts;
}

QStringList KytDatabase::PilotNamesBeingChanged() const {
    return Data::PilotsChangedElsewhere();
}

QStringList KytDatabase::InterruptedChangesLeft() const {
    return Data::InterruptedChangesLeft();
}

QString KytDatabase::ViewOnlyReason() const {
    return Data::ViewOnlyReason();
}

QString KytDatabase::LocalLocksWarning() const {
    return Data::LocalLocksWarning();
}

std::shared_ptr<UserLicenceAgreement> KytDatabase::UserLicenceAgreement() const {
    return std::make_shared<kytdb::UserLicenceAgreement>();
}

std::shared_ptr<SummaryItemSetups> KytDatabase::SummaryItemSetups() const {
    return std::make_shared<kytdb::SummaryItemSetups>();
}

std::shared_ptr<PilotsSummaryItems> KytDatabase::PilotsSummaryItems(
    std::shared_ptr<Collection<Pilot>> objPilots) const {
    return NewPilotsSummaryItems(std::move(objPilots), SummaryItemSetups());
}

std::shared_ptr<SummaryItemTitles> KytDatabase::SummaryItemTitles(std::shared_ptr<Collection<Pilot>> colPilots) const {
    return NewSummaryItemTitles(std::move(colPilots), SummaryItemSetups());
}

void KytDatabase::OpenDatabase(const QString& strDataDirectory) {
    Data::OpenDatabase(strDataDirectory);
}

void KytDatabase::CloseDatabase() {
    Data::CloseDatabase();
}

void KytDatabase::Refresh() {
    Data::RefreshDatabase();
}

}  // namespace kytdb
