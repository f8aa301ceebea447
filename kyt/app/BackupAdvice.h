#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "kyt/toolkit/ListedMessage.h"
#include "kytdb/folder/DamagedCrewMember.h"

// What a user can follow to get a damaged crew member back from the backups they have: where a whole copy of them
// is (a backup folder the archive window used, or an automatic backup's zip, which must be unpacked first, since no
// restore reads a zip), and the steps by the menu's words. The backups are looked at only when a message is made.
namespace kyt::BackupAdvice {

// The load's text of the damaged crew member, with where the newest whole copy of them is and how to restore it;
// empty when the name is no damaged crew member's.
QString DamagedText(const QString& name);

// Where the newest whole copy of the crew member is (a backup folder, or an automatic backup's zip in `zipFolder`,
// by default the folder the options name) and how to restore it, a sentence; empty where no backup holds one.
QString WholeCopyText(const QString& name, const QString& zipFolder = {});

// Where the newest whole copy of a crew member who is not damaged is (one a backup left out while another program
// changed them, or a save of theirs was cut short), a sentence without a restore's steps; empty where no backup holds
// one.
QString LastCopyText(const QString& name, const QString& zipFolder = {});

// Where the newest whole administrator's settings file is (an automatic backup's zip), with how to put it back; else
// the road that needs none: the damaged file moved out, and a new password set.
QString AdminCopyText(const QString& zipFolder = {});
// The same for a data folder the program has not opened (the importer's): the automatic backups looked at are those
// of the folder its global options file names.
QString AdminCopyTextOf(const QString& dataFolder);

// The library's text of the damaged administrator's settings (Data::AdminSettingsText), with where a whole copy is
// where a backup holds one; any other text as it is.
QString AdminText(const QString& text);

// The message that tells of damaged crew members: the texts of the first few, with where their whole copies are,
// and "… and 12 more", the load's texts of all of them a click away.
ListedMessage DamagedMessage(const QStringList& names);

// The message that tells of crew members whose day file is gone while other files of theirs stay (the load's texts,
// KytDatabase::PilotsWithoutDayFile): the first few, and "… and 12 more", all of them a click away.
ListedMessage WithoutDayFileMessage(const QStringList& texts);

// Every damaged crew member's text with where their whole copy is, for the crew summary's List... window.
QStringList DamagedTexts(const QStringList& names);

// What to do with a chosen restore folder that is an automatic backup's zip, or a folder that holds such zips and
// no crew member; empty for any other path.
QString ZipRestoreText(const QString& path);

// What damages the crew member now, by a look at their files, when the last load listed them as damaged (in any
// letter case); nothing otherwise. Under the crew member's lock, what it finds holds.
std::optional<kytdb::DamagedCrewMember> DamagedNow(const QString& name);

// The question before a whole copy from the folder replaces the damaged crew member's files: what is damaged, and
// whether to replace them.
QString ReplaceDamagedQuestion(const kytdb::DamagedCrewMember& damaged, const QString& folder);

// The steps for one automatic backup's zip: unpack it into a new folder, then restore from that folder.
QString UnpackSteps(const QString& zipPath);

}  // namespace kyt::BackupAdvice
