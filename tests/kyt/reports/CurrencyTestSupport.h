/*
 * Gives the currency tests a crew member, Ann, and a plain row type for her checks, so that a test
 * can write a list of rows, run the code under test and compare the stored rows with an expected
 * list. Writing and reading both go through the settings of the crew member in the test's
 * database. StoreChecks replaces the whole list, and StoredChecks reads it back in the
 * collection's order, so a comparison covers the order as well.
 */
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/PilotCurrencyChecks.h"
#include "kytdb/settings/PilotSettings.h"
#include "tests/kyt/support/KytWidgetTest.h"

namespace kyttest {

// One currency check as a test writes and reads it.
struct CheckRow {
    // All but the name may be left out, so a test writes only the fields it is about. In the
    // initialisers the outer name is the member and the one inside std::move the parameter.
    CheckRow(QString name, QString expiry = {}, QString completed = {}, QString comments = {}, bool required = false)
        : name(std::move(name)),
          expiry(std::move(expiry)),
          completed(std::move(completed)),
          comments(std::move(comments)),
          required(required) {}
    QString name;
    // The dates are kept as text and passed on unchanged, so a test can also store an empty one.
    QString expiry;
    QString completed;
    QString comments;
    bool required = false;
    friend bool operator==(const CheckRow&, const CheckRow&) = default;
};

// GoogleTest finds this by its name in the namespace of CheckRow and uses it to show rows in a
// failure; without it the row would appear as raw bytes.
inline void PrintTo(const CheckRow& row, std::ostream* os) {
    *os << "{" << row.name.toStdString() << ", " << row.expiry.toStdString() << ", " << row.completed.toStdString()
        << ", " << row.comments.toStdString() << (row.required ? ", required}" : "}");
}

// The crew member "Ann", whose checks the tests write and read through the library; printing is possible.
class CurrencyTest : public KytWidgetTest {
protected:
    // Sunday 10 March 2024.
    static double WorkDate() { return kytdb::OleDate::FromDate(QDate(2024, 3, 10)); }

    void SetUp() override {
        KytWidgetTest::SetUp();
        prompts->SetPrinterNames({"Office"});
        MakeCrewMember("Ann");
    }
    std::shared_ptr<kytdb::Pilot> Ann() { return Database().Pilots()->Item(QStringLiteral("Ann")); }

    // Rows left out are deleted, and an empty list leaves no checks. The days of notice are set on
    // each call too, so a call without them puts back 21.
    void StoreChecks(const std::vector<CheckRow>& rows, int16_t daysNotice = 21) {
        const auto settings = Ann()->Settings();
        settings->setCurrencyCheckPriorDaysNotice(daysNotice);
        const auto checks = settings->CurrencyChecks();
        // Items count from 1 and the list shrinks with each deletion, so the first is taken until
        // none is left. The required mark comes off before the deletion, so no check is deleted
        // while still marked as required.
        while (checks->Count() > 0) {
            const auto check = checks->Item(1);
            check->setIsRequired(false);
            checks->Delete(check);
        }
        for (const CheckRow& row : rows) {
            const auto check = checks->Add(row.name);
            check->setExpiryDate(row.expiry);
            check->setCompletedDate(row.completed);
            check->setComments(row.comments);
            check->setIsRequired(row.required);
        }
        // One save after all changes, on the same settings object that the checks were taken from.
        settings->Save();
    }

    std::vector<CheckRow> StoredChecks() {
        std::vector<CheckRow> rows;
        const auto settings = Ann()->Settings();
        for (const auto& check : *settings->CurrencyChecks())
            rows.push_back({check->Name(), check->ExpiryDate(), check->CompletedDate(), check->Comments(),
                            check->IsRequired()});
        return rows;
    }
};

}  // namespace kyttest
