#include <gtest/gtest.h>
#include <QFontMetrics>

#include <QStyleOptionComboBox>

#include "kyt/toolkit/FittingComboBox.h"
#include "kyt/toolkit/FittingLabel.h"

using kyt::FittingComboBox;
using kyt::FittingLabel;

namespace {

int TextWidth(const FittingLabel& label) {
    return QFontMetrics(label.TextFont()).horizontalAdvance(label.text());
}

// The rectangle of the list in which the style draws the entry shown.
QRect TextField(const FittingComboBox& list) {
    QStyleOptionComboBox option;
    option.initFrom(&list);
    return list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
}

TEST(FittingLabelTest, ATextTooWideIsCondensedToItsPlaceAndAnyOtherKeepsTheLabelsFont) {
    QFont font;
    font.setPixelSize(12);
    const struct {
        const char* what;
        const char* text;
        int width;
        bool wordWrap;
        Qt::TextFormat format;
        bool condensed;
    } cases[] = {
        {"fits", "Day", 200, false, Qt::PlainText, false},
        {"too wide", "Rest Location:", 60, false, Qt::PlainText, true},
        {"too wide in a frame", "Rest Location:", 64, false, Qt::PlainText, true},
        // Wrapped and rich texts are laid out by the label itself.
        {"wrapped", "Rest Location:", 60, true, Qt::PlainText, false},
        {"rich", "<b>Rest Location:</b>", 60, false, Qt::RichText, false},
        {"empty", "", 10, false, Qt::PlainText, false},
    };
    for (const auto& c : cases) {
        FittingLabel label(QString::fromLatin1(c.text));
        label.setFont(font);
        label.setWordWrap(c.wordWrap);
        label.setTextFormat(c.format);
        if (QString::fromLatin1(c.what).endsWith("frame")) label.setFrameStyle(QFrame::Box | QFrame::Plain);
        label.resize(c.width, 20);
        EXPECT_EQ(label.TextFont() != label.font(), c.condensed) << c.what;
        if (!c.condensed) continue;
        EXPECT_EQ(label.TextFont().family(), label.font().family()) << c.what;
        EXPECT_EQ(label.TextFont().pixelSize(), 12) << c.what;
        EXPECT_LE(TextWidth(label), label.contentsRect().width()) << c.what;
        // Just narrow enough: a little wider would not fit.
        QFont wider = label.TextFont();
        wider.setStretch(wider.stretch() + 3);
        EXPECT_GT(QFontMetrics(wider).horizontalAdvance(label.text()), label.contentsRect().width() - 12) << c.what;
    }
}

TEST(FittingLabelTest, ALabelWithABuddyMeasuresItsTextWithoutTheAccessKeyMark) {
    QFont font;
    font.setPixelSize(12);
    QWidget box;
    FittingLabel label(QStringLiteral("&Remarks:"));
    label.setFont(font);
    label.setBuddy(&box);
    // Room for "Remarks:" as shown, though not for the "&" it is typed with.
    label.resize(QFontMetrics(font).horizontalAdvance(QStringLiteral("Remarks:")) + 1, 20);
    EXPECT_EQ(label.TextFont(), label.font());
    label.setText(QStringLiteral("&Remarks && notes:"));
    EXPECT_NE(label.TextFont(), label.font());
}

TEST(FittingLabelTest, AListShowsItsEntryCondensedToItsTextFieldOnlyWhenTheEntryIsTooWide) {
    QFont font;
    font.setPixelSize(12);
    FittingComboBox list;
    list.setFont(font);
    list.addItems({"Single", "East (Away from Home Base)"});
    list.resize(160, 24);
    EXPECT_EQ(list.TextFont(), list.font());
    list.setCurrentIndex(1);
    ASSERT_NE(list.TextFont(), list.font());
    EXPECT_EQ(list.TextFont().family(), font.family());
    // The entry is drawn a pixel in from each side of the text field.
    EXPECT_LE(QFontMetrics(list.TextFont()).horizontalAdvance(list.currentText()), TextField(list).width() - 2);
    // Wide enough again, the list's own font.
    list.resize(400, 24);
    EXPECT_EQ(list.TextFont(), list.font());
}

TEST(FittingLabelTest, AListEntryThatFillsItsTextFieldToTheEdgeIsCondensed) {
    QFont font;
    font.setPixelSize(12);
    FittingComboBox list;
    list.setFont(font);
    list.addItem(QStringLiteral("East (Away from Home Base)"));
    list.resize(400, 24);
    const int frame = list.width() - TextField(list).width();
    const int needed = QFontMetrics(font).horizontalAdvance(list.currentText());
    // A field exactly as wide as the entry: drawn a pixel in from each side, its last pixels would be cut.
    list.resize(needed + frame, 24);
    ASSERT_EQ(TextField(list).width(), needed);
    EXPECT_NE(list.TextFont(), list.font());
    // With those two pixels to spare it is drawn as it is.
    list.resize(needed + frame + 2, 24);
    EXPECT_EQ(list.TextFont(), list.font());
}

}  // namespace
