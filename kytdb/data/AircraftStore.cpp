#include "kytdb/data/AircraftStore.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>

#include "kytdb/core/Checked.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/RecordFile.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftType.h"
#include "kytdb/data/LogbookStore.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/RegisterMerge.h"

namespace kytdb::Data {
namespace {

const QString kMustIntegrateAircraft =
    QStringLiteral("Must call the Aircraft.Integrate() function before integrating pilot data");

AircraftRegister& Register() {
    return GetAircraftRegister();
}

// The registration as the register would store it: cut to its width, without blanks around it.
QString StoredRegistration(const QString& registration) {
    FixedText text(AircraftRecord::kTextWidth);
    text.SetText(registration);
    return Misc::TrimChar(text.Text(), QStringLiteral(" "));
}

// Another aircraft than the one with `ownID` whose registration, trimmed, equals the trimmed one given.
bool RegistrationTaken(const QString& registration, int16_t ownID) {
    const AircraftRegister& aircraft = Register();
    for (int16_t position = 1; position <= aircraft.Count(); ++position) {
        const AircraftRecord& record = aircraft.Record(position);
        if (record.ID != ownID && record.TrimmedRegistration().compare(registration, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

void CheckRegistration(const Aircraft& aircraft) {
    const QString registration = StoredRegistration(aircraft.Registration());
    if (registration.isEmpty()) ErrorDescriptions::RaiseError(KytErrorCode::InvalidName, QStringLiteral("'' (null)"));
    if (RegistrationTaken(registration, aircraft.ID())) {
        ErrorDescriptions::RaiseError(KytErrorCode::AircraftExists, aircraft.Registration());
    }
}

AircraftRecord RecordOf(const Aircraft& aircraft, int16_t id) {
    AircraftRecord record;
    record.ID = id;
    record.Registration.SetText(aircraft.Registration());
    record.TheType.SetText(aircraft.TheType());
    record.Engines = Checked::Int16(aircraft.Engines());
    record.EngineType = Checked::Int16(aircraft.EngineType());
    return record;
}

}  // namespace

// ---- the register ----

void ReadAircraftFile(qint64* foundLength) {
    const QString path = InDataFolder(kAircraftFileName);
    const RecordFile file(path, AircraftRecord::kLength, QStringLiteral("aircraft"));
    const bool found = file.Exists();
    // A load makes no file: a register missing at a load is read as empty. What stands there and is no file is
    // refused.
    struct stat info {};
    const bool nothingThere = ::lstat(QFile::encodeName(path).constData(), &info) != 0 && errno == ENOENT;
    if (!found && (!foundLength || !nothingThere)) file.EnsureExists();
    AircraftRegister aircraft = AircraftRegister::ReadFile(path);
    if (foundLength) *foundLength = found ? aircraft.ReadLength() : -1;
    if (aircraft.Count() == 0) {
        const AircraftRecord placeholder = AircraftRecord::Placeholder(Checked::Int16(aircraft.MaxID() + 1));
        // A register found empty, cut short or missing at a load is the folder's, perhaps damaged: the load writes
        // nothing into it, and the first change of the register, under the folder's lock, writes the placeholder.
        if (foundLength) {
            aircraft.AppendToMemory(placeholder);
        } else {
            aircraft.Put(1, placeholder);
        }
    }
    Register() = std::move(aircraft);
}

int16_t GetAircraftCount() {
    return Register().Count();
}

int16_t GetAircraftID(int16_t position) {
    if (position < 1 || position > GetAircraftCount()) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidIndex, QString::number(position));
    }
    return Register().Record(position).ID;
}

int16_t GetMaxAircraftID() {
    return Register().MaxID();
}

int16_t FindAircraftIndex(int16_t id) {
    return Register().FindIndex(id);
}

int16_t FindAircraftIDByRegistration(const QString& registration) {
    return Register().FindIDByRegistration(registration);
}

int16_t GetAircraftIDByRegistration(const QString& registration) {
    const int16_t id = FindAircraftIDByRegistration(registration);
    if (id == 0) ErrorDescriptions::RaiseError(KytErrorCode::InvalidIndex, registration);
    return id;
}

bool AircraftRegistrationExists(const QString& registration) {
    return FindAircraftIDByRegistration(registration) != 0;
}

std::shared_ptr<Aircraft> GetAircraft(int16_t id) {
    const int16_t position = FindAircraftIndex(id);
    if (position == 0) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument,
                                      QStringLiteral("Aircraft ID ") + QString::number(id) +
                                          QStringLiteral(". Aircraft and pilot data must be imported via the archive "
                                                         "facility and cannot be copied."));
    }
    const AircraftRecord& record = Register().Record(position);
    auto aircraft = std::make_shared<Aircraft>();
    aircraft->setID(record.ID);
    aircraft->setRegistration(record.TrimmedRegistration());
    aircraft->setTheType(record.TrimmedType());
    aircraft->setEngines(static_cast<EngineConfigurationEnum>(record.Engines));
    aircraft->setEngineType(static_cast<EngineTypeEnum>(record.EngineType));
    return aircraft;
}

// Another program sharing the folder (an import, another computer) may have changed the register since this one
// read it: each change is made to the records the file holds now, read again under the folder's lock, never to an
// older copy written over them.
bool SaveAircraft(Aircraft& aircraft) {
    const SharedFilesLock lock(GetDataDirectory());
    ReadAircraftFile();
    CheckRegistration(aircraft);
    AircraftRegister& aircraftRegister = Register();
    int16_t position = aircraftRegister.FindIndex(aircraft.ID());
    int16_t id = aircraft.ID();
    if (position == 0) {
        position = Checked::Int16(int64_t{aircraftRegister.Count()} + 1);
        id = Checked::Int16(int64_t{aircraftRegister.MaxID()} + 1);
    }
    aircraftRegister.Put(position, RecordOf(aircraft, id));
    aircraft.setID(id);
    RebuildAircraftTypeList();
    return true;
}

bool AircraftIsDeletable(int16_t id) {
    if (GetAircraftCount() == 1) return false;
    for (const PilotTableEntry& entry : PilotTable()) {
        if (entry.Logbook.UsesAircraft(id)) return false;
    }
    return true;
}

bool DeleteAircraft(int16_t id) {
    const SharedFilesLock lock(GetDataDirectory());
    ReadAircraftFile();
    if (!AircraftIsDeletable(id)) {
        ErrorDescriptions::RaiseError(KytErrorCode::General, QStringLiteral("Aircraft ") + QString::number(id) +
                                                                 QStringLiteral(" is not deletable"));
    }
    const int16_t position = FindAircraftIndex(id);
    if (position != 0) Register().Remove(position);
    RebuildAircraftTypeList();
    return position != 0;
}

std::unordered_map<int16_t, bool> GetMultiEngineByAircraftID() {
    std::unordered_map<int16_t, bool> multiEngine;
    const AircraftRegister& aircraft = Register();
    for (int16_t position = 1; position <= aircraft.Count(); ++position) {
        multiEngine[aircraft.Record(position).ID] = aircraft.Record(position).Engines != 0;
    }
    return multiEngine;
}

bool GetLogbookMode() {
    const AircraftRegister& aircraft = Register();
    if (aircraft.Count() == 0) return false;
    return aircraft.Count() > 1 || !aircraft.Record(1).IsPlaceholder();
}

// ---- aircraft types of the register ----

std::vector<RegisterAircraftType> GetRegisterAircraftTypes() {
    std::vector<RegisterAircraftType> types;
    const AircraftRegister& aircraft = Register();
    for (int16_t position = 1; position <= aircraft.Count(); ++position) {
        const AircraftRecord& record = aircraft.Record(position);
        const QString type = record.TrimmedType();
        const auto known = std::find_if(types.begin(), types.end(), [&](const RegisterAircraftType& entry) {
            return entry.TheType.compare(type, Qt::CaseInsensitive) == 0;
        });
        if (known != types.end()) {
            known->AircraftIDs.push_back(record.ID);
        } else {
            types.push_back({type, {record.ID}, position});
        }
    }
    return types;
}

int16_t FindRegisterAircraftType(const std::vector<RegisterAircraftType>& types, const QString& name) {
    for (size_t i = 0; i < types.size(); ++i) {
        if (types[i].TheType.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int16_t>(i + 1);
    }
    return 0;
}

void RebuildAircraftTypeList() {
    std::vector<AircraftTypeListEntry> list;
    for (const RegisterAircraftType& type : GetRegisterAircraftTypes()) {
        const AircraftRecord& first = Register().Record(type.FirstPosition);
        list.push_back({type.TheType, first.Engines, first.EngineType});
    }
    GetAircraftTypeList() = std::move(list);
}

int16_t GetAircraftTypeCount() {
    return Checked::Int16(static_cast<int64_t>(GetAircraftTypeList().size()));
}

QString GetAircraftTypeName(int16_t position) {
    if (position < 1 || position > GetAircraftTypeCount()) {
        ErrorDescriptions::RaiseError(KytErrorCode::IndexOutOfBounds, QString::number(position));
    }
    return GetAircraftTypeList()[static_cast<size_t>(position - 1)].TheType;
}

std::shared_ptr<AircraftType> GetAircraftType(const QString& name) {
    auto type = std::make_shared<AircraftType>();
    for (const AircraftTypeListEntry& entry : GetAircraftTypeList()) {
        if (entry.TheType.compare(name, Qt::CaseInsensitive) != 0) continue;
        type->setTheType(entry.TheType);
        type->setEngines(static_cast<EngineConfigurationEnum>(entry.Engines));
        type->setEngineType(static_cast<EngineTypeEnum>(entry.EngineType));
        break;
    }
    return type;
}

// ---- merging another register ----

std::vector<AircraftUnIntegrated> IntegrateAircraft(const QString& path) {
    return IntegrateAircraft(RegisterMerge::ReadIncoming(path));
}

std::vector<AircraftUnIntegrated> IntegrateAircraft(const AircraftRegister& incoming) {
    const SharedFilesLock lock(GetDataDirectory());
    ReadAircraftFile();
    const std::vector<AircraftUnIntegrated> remap = RegisterMerge::Into(Register(), incoming);
    // The merged aircraft's types show at once, not only after the next load.
    RebuildAircraftTypeList();
    return remap;
}

void BeginAircraftIntegration(const QString& path) {
    // A file that cannot be merged leaves no remap of an earlier one either.
    EndAircraftIntegration();
    BeginAircraftIntegration(RegisterMerge::ReadIncoming(path));
}

void BeginAircraftIntegration(const AircraftRegister& incoming) {
    EndAircraftIntegration();
    CurrentAircraftIntegration() = AircraftIntegration{IntegrateAircraft(incoming), {}};
}

void EndAircraftIntegration() {
    CurrentAircraftIntegration().reset();
}

void IntegratePilot(const QString& pilotName) {
    std::optional<AircraftIntegration>& integration = CurrentAircraftIntegration();
    if (!integration) ErrorDescriptions::RaiseError(KytErrorCode::General, kMustIntegrateAircraft);
    const QString storedName = GetPilotEntry(PilotPositionOrSubscriptError(pilotName)).Name;
    if (integration->RemappedPilots.contains(storedName, Qt::CaseInsensitive)) {
        ErrorDescriptions::RaiseError(KytErrorCode::General, kMustIntegrateAircraft);
    }
    RemapLogbookAircraftIDs(storedName, integration->Remap);
    integration->RemappedPilots << storedName;
}

void RemapLogbookAircraftIDs(const QString& pilotName, const std::vector<AircraftUnIntegrated>& remap) {
    RegisterMerge::Renumber(LogbookOf(pilotName), remap);
}

}  // namespace kytdb::Data
