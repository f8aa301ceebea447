/*
 * Drives the base location control by its town list and its two coordinate boxes, and checks what
 * it shows, what it takes for a valid position and what it stores. Input arrives as simulated keys
 * or as text set in the boxes. Results are read from the boxes, from PositionIsSet and
 * PositionIsValid, or by a trip through Store and Display on the crew member's settings, which
 * stay in memory as no test here saves them. How a coordinate is written and read depends on the
 * process-wide default locale, so a test that relies on a point or a comma has to choose its
 * locale before it fills the boxes.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include "kyt/dialogs/BaseLocation.h"
#include "kyt/toolkit/Twips.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/settings/PilotBaseLocation.h"
#include "kytdb/settings/PilotDetails.h"
#include "kytdb/settings/PilotSettings.h"
#include "tests/kyt/support/KytWidgetTest.h"

using kyt::BaseLocation;

namespace {

// The control in the user's number format, with a crew member's base location to show and store into.
class BaseLocationTest : public kyttest::KytWidgetTest {
protected:
    void SetUp() override {
        KytWidgetTest::SetUp();
        settings = Database().Pilots()->Item(MakeCrewMember(QStringLiteral("Ann")))->Settings();
    }
    void TearDown() override {
        // The default locale belongs to the whole process: a German one left behind would change
        // how later tests read and write numbers. It goes back to the C locale, whatever it was
        // before.
        QLocale::setDefault(QLocale::c());
        KytWidgetTest::TearDown();
    }
    static void UseLocale(QLocale::Language language, QLocale::Territory territory) {
        QLocale::setDefault(QLocale(language, territory));
    }
    // Goes through the one settings object kept by the fixture, so what Store writes here can be
    // read back by the next call.
    kytdb::PilotBaseLocation& Base() { return *settings->Details()->BaseLocation(); }

    // What the user does: picks the town at the list's position (from 0) with the arrow key, as from the list.
    void Pick(int position) {
        // Selects the row before the wanted one, so that the Down key moves onto it: for 63 the
        // index is set to 62, for 0 to -1, which is no selection. The key is needed because a
        // combo box emits its activated signals for a user's choice only, not for setCurrentIndex.
        control.cmbBaseLocation->setCurrentIndex(position - 1);
        QTest::keyClick(control.cmbBaseLocation, Qt::Key_Down);
    }
    void Type(QLineEdit& box, const QString& text) {
        // With all text selected the first key replaces it. An empty text sends no key, so the old
        // text would stay.
        box.selectAll();
        QTest::keyClicks(&box, text);
    }
    // The name box reports its editing finished, as when the user leaves it or presses Enter.
    void FinishName() { emit control.cmbBaseLocation->lineEdit()->editingFinished(); }
    QStringList Shown() const { return {control.txtLatitude->text(), control.txtLongitude->text()}; }

    std::shared_ptr<kytdb::PilotSettings> settings;
    BaseLocation control;
};

TEST_F(BaseLocationTest, TheListHoldsTheTownsInTableOrder) {
    const QComboBox& list = *control.cmbBaseLocation;
    // Rows count from 0, so the last of 92 towns is at 91.
    ASSERT_EQ(list.count(), 92);
    EXPECT_EQ(list.itemText(0), "Adelaide");
    EXPECT_EQ(list.itemText(91), "Yeppoon");
    // The en dash is given by its code, so the comparison does not depend on the encoding of the
    // source.
    EXPECT_EQ(list.itemText(17), QStringLiteral(u"Burnie\u2013Wynyard"));
    EXPECT_EQ(list.itemText(21), QStringLiteral(u"Canberra\u2013Queanbeyan"));
    EXPECT_EQ(list.itemText(86), QStringLiteral(u"Warragul\u2013Drouin"));
    // Filling the list selects nothing: until the user picks or types, the name is empty and there
    // is no position.
    EXPECT_EQ(list.currentText(), "");
    EXPECT_FALSE(control.PositionIsSet());
}

TEST_F(BaseLocationTest, APickedTownIsShownAndStoredAsShownInEitherNumberFormat) {
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        QStringList shown;
    };
    const Case cases[] = {
        {QLocale::English, QLocale::Australia, {"-34.9272", "138.5995"}},
        {QLocale::German, QLocale::Germany, {"-34,9272", "138,5995"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QLocale(c.language).name().toStdString());
        UseLocale(c.language, c.territory);
        // The same control serves both cases. Passing through index -1 again makes Adelaide a new
        // choice, so the boxes are rewritten in the second locale's format.
        Pick(0);
        EXPECT_EQ(control.cmbBaseLocation->currentText(), "Adelaide");
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_TRUE(control.PositionIsSet());
        EXPECT_TRUE(control.PositionIsValid());
        control.Store(Base());
        EXPECT_EQ(Base().Name(), "Adelaide");
        // The stored values are numbers and no longer depend on the locale: "-34,9272" in German
        // gives the same -34.9272 as "-34.9272" in English.
        EXPECT_DOUBLE_EQ(Base().Latitude(), -34.9272);
        EXPECT_DOUBLE_EQ(Base().Longitude(), 138.5995);

        // A new control has no memory of the pick, so name and texts can come only from the stored
        // values.
        BaseLocation again;
        again.Display(Base());
        EXPECT_EQ(again.cmbBaseLocation->currentText(), "Adelaide");
        EXPECT_EQ(QStringList({again.txtLatitude->text(), again.txtLongitude->text()}), c.shown);
    }
}

TEST_F(BaseLocationTest, TypingTheNameEmptiesTheCoordinatesEvenForATownOfTheList) {
    Pick(63);
    ASSERT_EQ(control.cmbBaseLocation->currentText(), "Perth");
    ASSERT_TRUE(control.PositionIsSet());
    // The key lands behind the picked name. One changed letter is enough to clear the coordinates,
    // as they belonged to the town and not to the new text.
    QTest::keyClicks(control.cmbBaseLocation->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(control.cmbBaseLocation->currentText(), "Perthx");
    EXPECT_EQ(Shown(), QStringList({"", ""}));

    // Leaving the box, or Enter, with a town's name typed does not pick the town.
    Type(*control.cmbBaseLocation->lineEdit(), QStringLiteral("Perth"));
    FinishName();
    EXPECT_EQ(Shown(), QStringList({"", ""}));
    EXPECT_FALSE(control.PositionIsSet());
}

TEST_F(BaseLocationTest, LeavingTheNameOfAStoredBaseKeepsItsOwnCoordinates) {
    UseLocale(QLocale::English, QLocale::Australia);
    // The name is also a town of the list, so a lookup on leaving the box could replace the stored
    // coordinates. They must stay, shown with four decimals: -31.9 as "-31.9000".
    Base().setName(QStringLiteral("Perth"));
    Base().setLatitude(-31.9);
    Base().setLongitude(115.9);
    control.Display(Base());
    FinishName();
    EXPECT_EQ(Shown(), QStringList({"-31.9000", "115.9000"}));
}

TEST_F(BaseLocationTest, ThePositionIsSetByEitherBoxAndValidOnlyAsTwoCoordinates) {
    UseLocale(QLocale::English, QLocale::Australia);
    struct Case {
        const char* latitude;
        const char* longitude;
        bool set;
        bool valid;
    };
    // A position is set as soon as one box holds more than blanks. It is valid if both are blank,
    // or if both are numbers within -90 to 90 and -180 to 180, limits included: "90" passes,
    // "90.0001" does not. Blanks around a number are ignored. The words "nan" and "inf" need their
    // own refusal, since Qt's number parsing accepts them, and "-34,5" fails because the comma is
    // no decimal sign in this locale.
    const Case cases[] = {
        {"", "", false, true},          {"   ", " ", false, true},           {"-34.5", "", true, false},
        {"", "138", true, false},       {" -34.5 ", " 138.25 ", true, true}, {"abc", "138", true, false},
        {"-34.5x", "138", true, false}, {"90", "-180", true, true},          {"90.0001", "0", true, false},
        {"-91", "0", true, false},      {"0", "180.5", true, false},         {"nan", "0", true, false},
        {"inf", "0", true, false},      {"-34,5", "138", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.latitude) + " / " + c.longitude);
        control.txtLatitude->setText(QString::fromLatin1(c.latitude));
        control.txtLongitude->setText(QString::fromLatin1(c.longitude));
        EXPECT_EQ(control.PositionIsSet(), c.set);
        EXPECT_EQ(control.PositionIsValid(), c.valid);
    }
}

TEST_F(BaseLocationTest, ACommaLocaleRefusesPointsThatItWouldReadAsThousands) {
    UseLocale(QLocale::German, QLocale::Germany);
    // The point groups thousands in German, so this text could be taken for -34927. Only the
    // latitude changes between the two checks, which shows that the longitude "138,5" is not the
    // cause of the refusal.
    control.txtLatitude->setText(QStringLiteral("-34.927"));
    control.txtLongitude->setText(QStringLiteral("138,5"));
    EXPECT_FALSE(control.PositionIsValid());
    control.txtLatitude->setText(QStringLiteral("-34,927"));
    EXPECT_TRUE(control.PositionIsValid());
}

TEST_F(BaseLocationTest, DisplayOfAnUnsetBaseShowsTheNameAndEmptyBoxes) {
    Base().setName(QStringLiteral("Home strip"));
    // Leaves something in the box that Display has to clear, or an old latitude would stand beside
    // the new name.
    control.txtLatitude->setText(QStringLiteral("1"));
    control.Display(Base());
    EXPECT_EQ(control.cmbBaseLocation->currentText(), "Home strip");
    EXPECT_EQ(Shown(), QStringList({"", ""}));

    // Storing the empty boxes writes a base that reads as not set.
    Base().setLatitude(-20.0);
    control.Store(Base());
    EXPECT_EQ(Base().Name(), "Home strip");
    // The latitude of -20 was set just before Store, so a Store that passed over empty boxes would
    // leave it in place.
    EXPECT_FALSE(Base().LocationIsSet());
}

TEST_F(BaseLocationTest, TheBoxesStretchWithTheControlAndTheLabelsStay) {
    control.resize(kyt::Twips::ToPixels(6000), kyt::Twips::ToPixels(3600));
    control.show();
    // Handles the pending show and resize events, so that the geometry is final before it is
    // measured.
    QApplication::processEvents();
    // Widgets keep whole pixels: within one pixel of the twips.
    EXPECT_NEAR(kyt::Twips::Geometry(*control.txtLatitude).width, 3400 + 1200, kyt::Twips::kPerPixel);
    // Both boxes grow by the same 1200 twips, from 3400 and from 4815, while the label keeps its
    // left edge.
    EXPECT_NEAR(kyt::Twips::Geometry(*control.cmbBaseLocation).width, 4815 + 1200, kyt::Twips::kPerPixel);
    EXPECT_EQ(kyt::Twips::Geometry(*control.lblLatitude).left, 420);
}

}  // namespace
