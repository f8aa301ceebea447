#include "kyt/transfer/DataPackage.h"

#include <QFile>

#include "kyt/app/MKyt.h"
#include "kyt/transfer/CrewMomentEntries.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/core/EntryKind.h"
#include "kytdb/core/Misc.h"
#include "kytdb/records/FileTypes.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

namespace kyt {

namespace {
const QString kRegisterFile = QStringLiteral("Aircraft.dat");
}

DataPackage::DataPackage(const QString& dataDirectory, const QString& pilotName)
    : m_dataDirectory(dataDirectory), m_pilotName(pilotName) {}

DataPackage::~DataPackage() {
    Remove();
}

QString DataPackage::FileNameFor(const QString& pilotName) {
    return pilotName + QStringLiteral(".kytp");
}

QString DataPackage::Path() const {
    return m_folder.filePath(FileName());
}

QStringList DataPackage::EntryNames() const {
    QStringList names{kRegisterFile};
    const auto types = MKyt::GetDatabase().FileTypes();
    for (int16_t i = 1; i <= types->Count(); ++i) names << m_pilotName + types->Item(i);
    return names;
}

bool DataPackage::Write() {
    m_problem.clear();
    Remove();
    if (!m_folder.isValid()) return Fail(m_folder.errorString());
    platform::ZipWriter zip(kytdb::EntryKind::OpenRegularAt);
    zip.ZipFileName = Path();
    zip.BaseFolder = m_dataDirectory;
    for (const QString& name : EntryNames()) zip.AddFile(kytdb::Misc::PathCombine(m_dataDirectory, name));
    // The crew member's files and the register their logbook numbers its aircraft in, as of one moment.
    CrewMomentEntries moment(m_dataDirectory);
    moment.AddCrew(m_pilotName, EntryNames());
    zip.SetEntryReader(moment.Reader());
    const bool written = zip.Run();
    // A link in a crew file's place could send a file from outside the folder, another user's included.
    if (!zip.LeftOut().isEmpty())
        return Fail(QStringLiteral("These files are links or not plain files, which a package never reads through: ") +
                    zip.LeftOut().join(QStringLiteral(", ")));
    if (!written) return Fail(zip.LastError());
    return Verify();
}

// A package that lacks a file would replace the crew member's records on the other computer with fewer: it is
// never sent.
bool DataPackage::Verify() {
    QStringList found;
    {
        platform::ZipReader reader;
        if (!reader.Open(Path())) return Fail(reader.LastError());
        for (const auto& entry : reader.Entries()) found << entry.name;
    }
    const QStringList expected = EntryNames();
    for (const QString& name : expected) {
        if (!found.contains(name))
            return Fail(QStringLiteral("The file '%1' is missing in the data folder.").arg(name));
    }
    if (found != expected) return Fail(QStringLiteral("The package does not hold the expected files."));
    return true;
}

bool DataPackage::Fail(const QString& problem) {
    m_problem = problem;
    Remove();
    return false;
}

void DataPackage::Remove() {
    if (m_folder.isValid() && QFile::exists(Path())) QFile::remove(Path());
}

}  // namespace kyt
