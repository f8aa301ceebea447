#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "kytdb/records/AircraftFile.h"
#include "kytdb/records/AircraftRegister.h"

namespace kytdb {

class LogbookSet;

// Another folder's aircraft register merged into a register, and the logbooks copied from that folder renumbered
// to it. A logbook names its aircraft by their number in its register, so the numbers of the two registers are
// matched by registration: an incoming aircraft whose registration the register holds takes the register's number,
// another one is added under its own number, or under the next free one where that is taken. The same steps serve
// the open data folder's register (a restore, an import, File > Open) and an archive folder's (a backup).
class RegisterMerge {
public:
    // Another folder's register, refused whole with "The aircraft register '<path>' is damaged" unless it is whole
    // records of aircraft with an ID and a registration, so that nothing of a damaged file is merged. A missing
    // file, or one shorter than a record, brings no aircraft. It is only read.
    static AircraftRegister ReadIncoming(const QString& path);
    // A register a change kept in its own working folder (a package's, what a restore or File > Open brings), checked
    // as ReadIncoming checks it and read through one open, never through a link. The change wrote it there, so a file
    // that is not there (another program removed it) or cannot be read is never taken for a register of no aircraft,
    // which would add none and renumber no logbook: it raises KeptFile's text.
    static AircraftRegister ReadKept(const QString& path);
    // Adds the incoming aircraft that the register lacks (each written to its file before memory) and gives the
    // numbers that changed: each incoming aircraft's number and the register's number for it.
    static std::vector<AircraftUnIntegrated> Into(AircraftRegister& destination, const AircraftRegister& incoming);
    // The records of the register that the logbooks' entries name, in the register's order, as a file holds them:
    // what a logbook that travels needs of the register of its folder, and nothing of that folder's other aircraft.
    static QByteArray NamedBy(const AircraftRegister& incoming, const QStringList& logbookPaths);
    // Whether the incoming register numbers every aircraft of the held one as the held one does: put in its place,
    // it changes the aircraft of no logbook numbered in the held one.
    static bool KeepsEveryNumber(const AircraftRegister& held, const AircraftRegister& incoming);
    // Gives each logbook entry the number its aircraft has in the merged register (through the first remap line of
    // its old number), in one safe rewrite of the logbook file; a logbook the remap does not change is not written.
    static void Renumber(LogbookSet& logbook, const std::vector<AircraftUnIntegrated>& remap);
};

}  // namespace kytdb
