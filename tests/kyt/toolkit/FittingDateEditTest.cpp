#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/FittingDateEdit.h"

using kyt::FittingDateEdit;

namespace {

// The widest text of the dates of a year in the field's font.
int WidestDate(const FittingDateEdit& picker) {
    const QFontMetrics metrics(picker.findChild<QLineEdit*>()->font());
    int widest = 0;
    for (QDate day(2025, 1, 1); day.year() == 2025; day = day.addDays(1))
        widest = std::max(widest, metrics.horizontalAdvance(picker.locale().toString(day, picker.displayFormat())));
    return widest;
}

TEST(FittingDateEditTest, EveryDateFitsItsFieldCondensedOnlyWhenThePickerIsTooNarrow) {
    QFont font;
    font.setPixelSize(12);
    FittingDateEdit picker;
    picker.setFont(font);
    picker.setCalendarPopup(true);
    picker.setDisplayFormat(QStringLiteral("ddd dd MMM yyyy"));
    // As narrow as the main window's picker.
    picker.resize(117, 21);
    picker.show();
    ASSERT_GT(QFontMetrics(font).horizontalAdvance(QStringLiteral("Wed 28 Sep 2025")), picker.TextRoom());
    EXPECT_NE(picker.findChild<QLineEdit*>()->font(), font);
    EXPECT_EQ(picker.findChild<QLineEdit*>()->font().family(), font.family());
    EXPECT_LE(WidestDate(picker), picker.TextRoom());
    // Wide enough again, the picker's own font.
    picker.resize(300, 21);
    EXPECT_EQ(picker.findChild<QLineEdit*>()->font(), font);
}

// The widest date is measured once for a font, a locale and a format: another format is measured afresh and fits.
TEST(FittingDateEditTest, AnotherFormatIsMeasuredAfreshAndFits) {
    QFont font;
    font.setPixelSize(15);
    FittingDateEdit picker;
    picker.setFont(font);
    picker.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker.resize(200, 21);
    picker.show();
    ASSERT_EQ(picker.findChild<QLineEdit*>()->font(), font);
    picker.setDisplayFormat(QStringLiteral("dddd dd MMMM yyyy"));
    picker.resize(201, 21);
    ASSERT_GT(QFontMetrics(font).horizontalAdvance(QStringLiteral("Wednesday 30 September 2026")), picker.TextRoom());
    EXPECT_LE(WidestDate(picker), picker.TextRoom());
}

// Under a locale whose short date has a two-digit year (en_AU: "d/M/yy") the box shows the whole year and takes
// one typed in whole.
TEST(FittingDateEditTest, AWholeYearCanBeTypedUnderALocaleWithTwoDigitYears) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    ASSERT_EQ(QLocale().dateFormat(QLocale::ShortFormat), "d/M/yy");
    FittingDateEdit picker;
    QLocale::setDefault(saved);
    EXPECT_EQ(picker.displayFormat(), "d/M/yyyy");
    picker.setDate(QDate(2024, 3, 15));
    picker.show();
    picker.setFocus();
    picker.setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(&picker, QStringLiteral("2006"));
    EXPECT_EQ(picker.date(), QDate(2006, 3, 15));
    EXPECT_EQ(picker.text(), "15/3/2006");
}

TEST(FittingDateEditTest, TwoDigitYearsOfAPatternWidenToFourAndNothingElseChanges) {
    const struct {
        const char* pattern;
        const char* widened;
    } cases[] = {
        {"d/M/yy", "d/M/yyyy"},
        {"M/d/yy", "M/d/yyyy"},
        {"yy-MM-dd", "yyyy-MM-dd"},
        {"dd.MM.yyyy", "dd.MM.yyyy"},
        {"ddd d MMM", "ddd d MMM"},
        {"d 'yy' M yy", "d 'yy' M yyyy"},
        {"d 'o''clock' yy", "d 'o''clock' yyyy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kyt::DisplayFormat::WithFourDigitYears(QString::fromLatin1(c.pattern)), c.widened) << c.pattern;
}

}  // namespace
