#include <gtest/gtest.h>
#include <QFontMetrics>

#include "kyt/toolkit/ElidingLabel.h"

using kyt::ElidingLabel;

namespace {

// A list of names is cut at whole names, as many as the room holds, then how many more; with no room for one name,
// how many there are. Each room is the width of the text expected, and every longer choice is wider by a few
// letters whatever the font.
TEST(ElidingLabelTest, AListIsCutAtWholeNamesAsManyAsFitThenHowManyMore) {
    const QString head = QStringLiteral("Damaged, restore from a backup: ");
    const QStringList names = {"Ben Carter", "Dan Brooks", "Maximilian Featherstonehaugh"};
    const QString shown[] = {
        head + "Ben Carter, Dan Brooks, Maximilian Featherstonehaugh",
        head + "Ben Carter, Dan Brooks and 1 more",
        head + "Ben Carter and 2 more",
        "Damaged: 3 crew members",
    };
    ElidingLabel label;
    label.SetList(head, names, QStringLiteral("Damaged: %1 crew members"));
    EXPECT_EQ(label.text(), shown[0]);
    for (const QString& expected : shown) {
        label.setFixedWidth(label.fontMetrics().horizontalAdvance(expected) + label.contentsMargins().left() +
                            label.contentsMargins().right());
        EXPECT_EQ(label.ShownText(), expected);
    }
}

}  // namespace
