#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kytdb {

class CrewFileStamps;
class CrewFolderListing;

// A crew member whose files the load found damaged (a settings file missing, cut short or not a regular file, any
// file of theirs a folder, a FIFO, a device, a link to nothing or a second name of another data file of the folder):
// listed apart from the crew table, opened by nobody and never written over, until their files are restored from a
// backup.
struct DamagedCrewMember {
    QString Name;  // the stem of their day file as listed
    QString File;  // the path of the first damaged file
    // What stands there: "is missing", "is a folder", "is cut short (100 bytes)", "is the same file as '…'", ...
    QString Reason;
    // What stands there is no file of theirs (a folder, a FIFO, a link): a restore replaces no such entry, so the
    // user moves it out first.
    bool InTheWay = false;
    // Of a name one of whose kinds of files stands in the folder in several spellings, differing in letter case
    // alone ("Ann.60D" and "ANN.60D", or "Ann.60C" and "ANN.60C": copied in by hand, or from a folder that ignores
    // letter case): each of those files. No road may take one spelling's files for the other's, so neither is opened
    // until one is moved out.
    QStringList Spellings;
    // Of a crew member whom a change of their files (a rename, a restore, an import) cut short left under none of
    // their names, and whom no load could finish or take back: the change's working folder, where their files wait
    // (File names it too); Reason says what the change was and why it was left.
    QString WorkingFolder;

    // What the crew member is damaged by, with a look at each of their files that follows no link (their files as
    // a load reads them: Data::ReadPathOf); nothing when every file can be read as theirs. A missing day file
    // (the crew member gone meanwhile) is no damage: the folder's listing no longer names them. With `stamps`, the
    // stamps of all their files from the same looks (one look at each file, where the file is no link), as
    // CrewFileStamps::Of would have taken them just before.
    static std::optional<DamagedCrewMember> Find(const QString& storedName, CrewFileStamps* stamps = nullptr);
    // The same look at a crew member's files in a folder that is not open (a backup's source as it finds it then,
    // the importer's), each file found in any letter case.
    static std::optional<DamagedCrewMember> FindIn(const QString& folder, const QString& name);

    // The files of one name in several spellings (paths, in the folder's order of names), listed under `name`.
    static DamagedCrewMember OfSpellings(const QString& name, const QStringList& files);
    // A crew member a change cut short left in its working folder (the path), for `why` (WorkingFolder).
    static DamagedCrewMember OfChangeLeft(const QString& name, const QString& workingFolder, const QString& why);
    // Every name of the folder with files in several spellings (CrewFolderListing), as the load lists them: of a
    // folder that is not open (a backup's source or destination, the importer's).
    static std::vector<DamagedCrewMember> OfSpellingsIn(const QString& folder);
    // The same from a listing of the folder the caller already made, whose names it lists beside them.
    static std::vector<DamagedCrewMember> OfSpellingsIn(const QString& folder, const CrewFolderListing& listing);

    // Of a name in several spellings, as they stand now: the files of each spelt name still there, where some still
    // are; nothing once the user moved all but one spelling of each out.
    std::optional<DamagedCrewMember> SpellingsStanding() const;

    // The sentence the programs show: the file, what stands there, and what to do, by the menu's words.
    QString Text() const;
    // Why, as a backup names the crew member it left out: "the file '…/Ben.60C' is cut short (100 bytes)".
    QString Cause() const;
    // The refusal of a name that is theirs in any letter case, on every road that brings a new name: they have no
    // row of the crew summary, only their name in its status bar, so the text says who holds the name, and how to
    // get them back.
    QString NameTakenText() const;
};

}  // namespace kytdb
