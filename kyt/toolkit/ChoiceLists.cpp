/*
 * Supplies fixed lists that pair a number with the text shown for it. NewList builds a list from
 * its entries; Cached does so once per slot and then hands out the same object. The month names
 * are a plain string list without numbers.
 */
#include "kyt/toolkit/ChoiceLists.h"

#include "kytdb/core/EngineConfigurationEnum.h"
#include "kytdb/core/EngineTypeEnum.h"
#include "kytdb/core/EnumMatrix.h"

namespace kyt::ChoiceLists {
namespace {

// Brace initialization rejects a constant outside the int16_t range at compile time.
struct ListEntry {
    int16_t value;
    const char* description;
};

std::unique_ptr<kytdb::EnumMatrix> NewList(std::initializer_list<ListEntry> entries) {
    auto list = std::make_unique<kytdb::EnumMatrix>();
    // Descriptions are read as Latin-1, so a UTF-8 character beyond ASCII would show as several
    // wrong ones.
    for (const ListEntry& entry : entries) list->Add(entry.value, QString::fromLatin1(entry.description));
    return list;
}

// The lists are built on their first use and kept until the process ends.
const kytdb::EnumMatrix& Cached(std::unique_ptr<kytdb::EnumMatrix>& slot, std::initializer_list<ListEntry> entries) {
    // Each caller passes its own static slot; sharing one would return the first list built for
    // both.
    if (!slot) slot = NewList(entries);
    return *slot;
}

}  // namespace

const kytdb::EnumMatrix& CurrencySortTypes() {
    static std::unique_ptr<kytdb::EnumMatrix> list;
    return Cached(list, {{1, "Pilot"}, {2, "Currency Check"}, {3, "Due Date"}});
}

const kytdb::EnumMatrix& AllPilotsReportTypes() {
    static std::unique_ptr<kytdb::EnumMatrix> list;
    // Values are not positions: 0 is added second, after 1, so look entries up by value.
    return Cached(list, {{1, "Pilot Summary"}, {0, "Currency Checks Due"}, {2, "Kyt - Batch"}, {3, "Kyt"}});
}

const kytdb::EnumMatrix& EngineTypes() {
    static std::unique_ptr<kytdb::EnumMatrix> list;
    return Cached(list, {{kytdb::kytPistonEngine, "Piston Engine"}, {kytdb::kytTurbineEngine, "Turbine Engine"}});
}

const kytdb::EnumMatrix& EngineConfigurations() {
    static std::unique_ptr<kytdb::EnumMatrix> list;
    return Cached(list, {{kytdb::kytSingleEngine, "Single Engine"}, {kytdb::kytMultiEngine, "Multi Engine"}});
}

const QStringList& MonthNames() {
    static const QStringList names{QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                                   QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                                   QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                                   QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return names;
}

std::shared_ptr<kytdb::EnumMatrix> PilotReportTypes() {
    // Bypasses Cached, so a caller may change its list without affecting other callers.
    return NewList({{0, "Kyt"},
                    {1, "Logbook"},
                    {2, "Summary of Experience"},
                    {3, "Summary of Experience (Date Range)"},
                    {4, "Currency Checks"}});
}

}  // namespace kyt::ChoiceLists
