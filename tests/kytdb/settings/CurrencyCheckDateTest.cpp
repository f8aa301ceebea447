#include "kytdb/settings/CurrencyCheckDate.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QLocale>
#include <optional>
#include <vector>

#include "kytdb/core/OleDate.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

class CurrencyCheckDateTest : public ::testing::Test {
protected:
    void SetUp() override { m_locale = QLocale(); }
    void TearDown() override { QLocale::setDefault(m_locale); }

    QLocale m_locale;
};

std::optional<QDate> ParsedDate(const QString& text) {
    const auto value = CurrencyCheckDate::Parse(text);
    if (!value) return std::nullopt;
    return OleDate::ToDate(*value);
}

TEST_F(CurrencyCheckDateTest, ReadsTheFixedFormTheLocalesShortDateAndIso) {
    struct Case {
        QLocale::Country country;
        QString text;
        std::optional<QDate> expected;
    };
    const std::vector<Case> cases = {
        {QLocale::Australia, "2021-02-03", QDate(2021, 2, 3)},
        {QLocale::UnitedStates, "2021-02-03", QDate(2021, 2, 3)},
        {QLocale::Australia, "3/2/2021", QDate(2021, 2, 3)},
        {QLocale::UnitedStates, "3/2/2021", QDate(2021, 3, 2)},
        {QLocale::Australia, "03/02/21", QDate(2021, 2, 3)},
        {QLocale::Australia, "3/2/45", QDate(1945, 2, 3)},
        {QLocale::Australia, "2021-02-03T08:30:00", QDate(2021, 2, 3)},
        {QLocale::Australia, "  2021-02-03 ", QDate(2021, 2, 3)},
        {QLocale::Australia, "31/2/2021", std::nullopt},
        {QLocale::Australia, "", std::nullopt},
        {QLocale::Australia, "Feb", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in " + QLocale::territoryToString(c.country).toStdString());
        QLocale::setDefault(QLocale(QLocale::English, c.country));
        EXPECT_EQ(ParsedDate(c.text), c.expected);
    }
}

TEST_F(CurrencyCheckDateTest, WritesOneFixedFormWhateverTheLocale) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(CurrencyCheckDate::Normalize("2/3/2021"), "2021-02-03");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(CurrencyCheckDate::Normalize("3.2.2021"), "2021-02-03");
    EXPECT_EQ(CurrencyCheckDate::Normalize("2021-02-03"), "2021-02-03");
    EXPECT_EQ(CurrencyCheckDate::Normalize("when due"), "when due");
    EXPECT_EQ(CurrencyCheckDate::Format(OleDate::FromDate(QDate(2021, 2, 3)) + 0.5), "2021-02-03T12:00:00");
}

TEST_F(CurrencyCheckDateTest, DaysUntilCountsTimesOfDay) {
    const double work = OleDate::FromDate(QDate(2021, 2, 1));
    EXPECT_EQ(CurrencyCheckDate::DaysUntil("2021-02-03", work), 2.0);
    EXPECT_EQ(CurrencyCheckDate::DaysUntil("2021-02-03T12:00:00", work), 2.5);
    EXPECT_EQ(CurrencyCheckDate::DaysUntil("2021-01-31", work + 0.25), -1.25);
    EXPECT_EQ(CurrencyCheckDate::DaysUntil("later", work), std::nullopt);
}

}  // namespace
