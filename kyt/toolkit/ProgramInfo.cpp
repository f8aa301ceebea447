/*
 * Supplies the fixed titles, the help file name and the version numbers, which come from the
 * KYT_VERSION macros.
 */
#include "kyt/toolkit/ProgramInfo.h"

namespace kyt::ProgramInfo {

QString ProgramTitle() {
    return QStringLiteral("Kyt");
}

QString ShortProgramTitle() {
    return QStringLiteral("KYT 10");
}

QString PilotListTitle() {
    return QStringLiteral("Pilot Summary");
}

QString HelpFileName() {
    return QStringLiteral("kytlogbook.hlp");
}

int VersionMajor() {
    return KYT_VERSION_MAJOR;
}
int VersionMinor() {
    return KYT_VERSION_MINOR;
}
int VersionRevision() {
    return KYT_VERSION_REVISION;
}

// Major 10, minor 2, revision 5 give "Version 10.02.05"; two digits are a minimum, so 123 stays
// 123.
QString VersionText(int major, int minor, int revision) {
    return QStringLiteral("Version %1.%2.%3")
        .arg(major)
        .arg(minor, 2, 10, QChar(u'0'))
        .arg(revision, 2, 10, QChar(u'0'));
}

}  // namespace kyt::ProgramInfo
