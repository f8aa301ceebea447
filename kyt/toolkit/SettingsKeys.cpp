/*
 * Builds the section names of the settings store and looks up which windows keep their place. The
 * names are plain text with a backslash between the levels; nothing here reads or writes the
 * store.
 */
#include "kyt/toolkit/SettingsKeys.h"

#include <array>

namespace kyt::SettingsKeys {
namespace {

// An empty id adds no level and no trailing backslash: "frmGraph" with the id "7" gives
// "FormSizePositions\frmGraph\7", without it "FormSizePositions\frmGraph".
QString Joined(const char* first, const QString& second, const QString& id) {
    QString section = QString::fromLatin1(first) + u'\\' + second;
    if (!id.isEmpty()) section += u'\\' + id;
    return section;
}

// The count must match the rows: one too small does not compile, one too large adds rows with a
// null name.
constexpr std::array<WindowPlacement, 14> kPlacements{{
    {"frmMain", true, true},
    {"frmAircraft", true, true},
    {"frmPilotExperienceSummary", true, true},
    {"frmPilotPastExperience", true, true},
    {"frmGraph", true, true},
    {"frmCurrency", false, true},
    {"frmCurrencyChk", false, true},
    {"frmFAIDExport", false, true},
    {"frmSummaryItemSetup", false, true},
    {"frmPilotSum", false, true},
    {"frmNotification", false, true},
    {"frmNotificationMemo", false, true},
    {"frmNotificationsAdministration", false, true},
    {"frmNotificationsForCrewMember", false, true},
}};

}  // namespace

QString FormSection(const QString& window, const QString& uniqueId) {
    return Joined("FormSizePositions", window, uniqueId);
}

QString HeaderSection(const QString& grid, const QString& uniqueId) {
    return Joined("HeaderWidths", grid, uniqueId);
}

QString CrewListSubSection(const QString& crewMember, const QString& list) {
    return crewMember + u'\\' + list;
}

QString AircraftLastUsedSection(const QString& crewMember) {
    return QStringLiteral("Options\\") + crewMember;
}

WindowPlacement PlacementOf(const QString& window) {
    for (const WindowPlacement& placement : kPlacements) {
        if (window == QLatin1String(placement.window)) return placement;
    }
    // The name comes back empty, not as the one asked for.
    return {"", false, false};
}

}  // namespace kyt::SettingsKeys
