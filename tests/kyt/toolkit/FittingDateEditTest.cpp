#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QLineEdit>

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

}  // namespace
