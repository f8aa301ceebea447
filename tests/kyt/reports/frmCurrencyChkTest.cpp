/*
 * Checks the window that lists currency checks about to expire, as a tree grouped by crew member,
 * check or expiry date. Checks are stored first, because Initialize reports whether anything is
 * due for the work date, and only then is the window shown. Most tests flatten the tree into text
 * lines and compare them whole, so the order of groups and entries matters too. Others cover
 * remembered options, the case with nothing due, and the questions asked before printing.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "kyt/dialogs/frmSecurity.h"
#include "kyt/reports/frmCurrencyChk.h"
#include "kytdb/api/Administrator.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "tests/kyt/reports/CurrencyTestSupport.h"

using namespace kyt;
using kyttest::CheckRow;

namespace {

// Ann's and Bob's checks as at Sunday 10 March 2024, with 21 days' notice.
class frmCurrencyChkTest : public kyttest::CurrencyTest {
protected:
    void SetUp() override {
        CurrencyTest::SetUp();
        MakeCrewMember("Bob");
    }
    // Adds all rows to one settings object and saves once at the end. It must run before the
    // window is opened for the checks to be in its tree.
    void StoreBobChecks(const std::vector<CheckRow>& rows) {
        const auto settings = Database().Pilots()->Item(QStringLiteral("Bob"))->Settings();
        const auto checks = settings->CurrencyChecks();
        for (const CheckRow& row : rows) checks->Add(row.name)->setExpiryDate(row.expiry);
        settings->Save();
    }
    // Only for tests with at least one check due, as Initialize returns false otherwise and the
    // expectation here fails.
    std::unique_ptr<frmCurrencyChk> Open() {
        auto window = std::make_unique<frmCurrencyChk>();
        EXPECT_TRUE(window->Initialize(WorkDate(), true));
        window->show();
        return window;
    }
    // The tree as "group: entry, entry" lines.
    static QStringList Tree(const frmCurrencyChk& window) {
        QStringList lines;
        for (int g = 0; g < window.tvwChecks->topLevelItemCount(); ++g) {
            const QTreeWidgetItem* group = window.tvwChecks->topLevelItem(g);
            QStringList entries;
            for (int e = 0; e < group->childCount(); ++e) entries << group->child(e)->text(0);
            lines << group->text(0) + ": " + entries.join(", ");
        }
        return lines;
    }
    // Uses the program's own date format, so expected group titles follow whatever locale is in
    // force.
    static QString Short(int year, int month, int day) { return DisplayFormat::ShortDate(QDate(year, month, day)); }
};

TEST_F(frmCurrencyChkTest, TheThreeSortsGroupByCrewMemberCheckOrExpiry) {
    // Far Away expires 83 days after the work date, beyond the 21 days' notice, and so is missing
    // from all three trees.
    StoreChecks({{"Medical", "2024-03-09"}, {"Line Check", "2024-03-15"}, {"Far Away", "2024-06-01"}});
    StoreBobChecks({{"Medical", "2024-03-15"}});
    const auto window = Open();
    // Index 0 groups by crew member, 1 by check and 2 by expiry. Each change rebuilds the tree in
    // the open window.
    window->cmbSortType->setCurrentIndex(0);
    EXPECT_EQ(Tree(*window), QStringList({"Ann: Medical - Now, Line Check - 5 days", "Bob: Medical - 5 days"}));
    window->cmbSortType->setCurrentIndex(1);
    EXPECT_EQ(Tree(*window), QStringList({"Medical: Ann - Now, Bob - 5 days", "Line Check: Ann - 5 days"}));
    // The expiry is now the group title, so entries name crew member and check without a day
    // count. Both checks of 15 March share one group.
    window->cmbSortType->setCurrentIndex(2);
    EXPECT_EQ(Tree(*window), QStringList({Short(2024, 3, 9) + ": Ann - Medical",
                                          Short(2024, 3, 15) + ": Ann - Line Check, Bob - Medical"}));
    EXPECT_NE(window->GroupNode(frmCurrencyChk::GroupKey(Short(2024, 3, 15))), nullptr);
    EXPECT_EQ(window->cmbSortType->itemText(0), "Pilot");
    EXPECT_EQ(window->lblNote->text(),
              "Calculations are based on: " + QLocale().toString(QDate(2024, 3, 10), QLocale::LongFormat));
    kyttest::KytWidgetTest::Screenshot(*window, "frmCurrencyChk");
}

TEST_F(frmCurrencyChkTest, DueTextsCountTheDaysToTheExpiry) {
    // One check for each wording: past dates read "Now" however old, then "Today", "Tomorrow", and
    // a number of days from there on, such as 15 minus 10 giving 5.
    StoreChecks(
        {{"Long ago", "2020-01-01"}, {"Today", "2024-03-10"}, {"Tomorrow", "2024-03-11"}, {"Five", "2024-03-15"}});
    const auto window = Open();
    window->cmbSortType->setCurrentIndex(0);
    EXPECT_EQ(Tree(*window), QStringList({"Ann: Long ago - Now, Today - Today, Tomorrow - Tomorrow, Five - 5 days"}));
}

TEST_F(frmCurrencyChkTest, OneExpiryTypedTwoWaysIsOneGroupWhereDatesAreWrittenDayFirst) {
    // Keeps the default locale, which is shared by the whole process, so that it can be put back
    // at the end for the tests that follow.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    StoreChecks({{"Medical", "1/3/2024"}});
    StoreBobChecks({{"Medical", "01/03/2024"}});
    const auto window = Open();
    window->cmbSortType->setCurrentIndex(2);
    // The title pins the reading as 1 March rather than 3 January, and the single group shows that
    // expiries are compared as dates and not as typed text.
    EXPECT_EQ(Tree(*window), QStringList({Short(2024, 3, 1) + ": Ann - Medical, Bob - Medical"}));
    QLocale::setDefault(before);
}

TEST_F(frmCurrencyChkTest, TheSortAndTheExpandedStateAreKeptForTheNextWindow) {
    StoreChecks({{"Medical", "2024-03-09"}});
    {
        // This window lives only inside the block and is gone before the stored options are read
        // and the second window opens.
        const auto window = Open();
        window->cmbSortType->setCurrentIndex(1);
        // A click is used because setChecked would not emit the clicked signal a user's action
        // does.
        window->chkDisplayExpanded->click();
        EXPECT_TRUE(window->tvwChecks->topLevelItem(0)->isExpanded());
    }
    EXPECT_EQ(Setting("Options", "CurrencyCheckSortIndex"), "1");
    EXPECT_EQ(Setting("Options", "DisplayExpandedList"), "True");
    // Nothing is selected in this window, so its sort, check box and expanded group can only come
    // from the stored options.
    const auto window = Open();
    EXPECT_EQ(window->cmbSortType->currentIndex(), 1);
    EXPECT_TRUE(window->chkDisplayExpanded->isChecked());
    EXPECT_TRUE(window->tvwChecks->topLevelItem(0)->isExpanded());
    EXPECT_EQ(Tree(*window), QStringList({"Medical: Ann - Now"}));
}

TEST_F(frmCurrencyChkTest, NothingDueOpensNoWindowAndIsToldOnlyWhenAsked) {
    // One check is too far ahead and the other has no readable date; neither counts as due.
    StoreChecks({{"Far Away", "2024-06-01"}, {"Not a date", "N/A"}});
    frmCurrencyChk quiet;
    // The second argument decides whether the user hears that nothing is due; the result is false
    // either way.
    EXPECT_FALSE(quiet.Initialize(WorkDate(), false));
    EXPECT_TRUE(prompts->Records().empty());
    prompts->AnswerMessage(kytOK);
    frmCurrencyChk told;
    EXPECT_FALSE(told.Initialize(WorkDate(), true));
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Records()[0].text, "All pilots are up to date.");
    EXPECT_EQ(prompts->Records()[0].title, "Currency");
}

TEST_F(frmCurrencyChkTest, PrintAsksTheAdministratorThenThePrinter) {
    StoreChecks({{"Medical", "2024-03-09"}});
    const auto window = Open();
    Database().Administrator()->SetPassword(QStringLiteral("boss"));
    // Cancelling the password window must end the printing there, so no printer question may be
    // recorded.
    prompts->AnswerModal([](QDialog& dialog) { static_cast<frmSecurity&>(dialog).cmdCancel->click(); });
    window->cmdPrint->click();
    EXPECT_TRUE(prompts->RecordsOf(PromptKind::Print).empty());

    Database().Administrator()->SetPassword(QString());
    // This answer is for the printer question, which must now be reached. The checks window has to
    // stay open after it is turned down.
    prompts->AnswerPrint(false);
    window->cmdPrint->click();
    ASSERT_EQ(prompts->RecordsOf(PromptKind::Print).size(), 1u);
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Print)[0].title, "Currency Checks Due");
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
