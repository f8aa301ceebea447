/*
 * Checks the lists of rule sets that KytCommon hands out: the order and numbers of the choices,
 * the shorter list without the custom entry, and lookups by text, number and position.
 * kModuleTexts serves both list tests, so the choices must read as the custom entry followed by
 * exactly the module texts.
 */
#include "kytdb/core/KytCommon.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

const QStringList kModuleTexts = {"CAO 48.1 Appendix 1", "CAO 48.1 Appendix 4",  "CAO 48.1 Appendix 4B",
                                  "CAO 48.1 Appendix 5", "CAO 48.1 Appendix 5A", "CAO 48.1 Appendix 6"};

}  // namespace

TEST(KytCommon, RegulationChoicesInOrder) {
    const auto choices = KytCommon::GetRegulationChoices();
    EXPECT_EQ(choices->EnumValues(), (std::vector<int16_t>{10, 12, 6, 8, 5, 11, 9}));
    QStringList texts;
    for (const QString& text : *choices) texts.append(text);
    EXPECT_EQ(texts, QStringList{"(Custom)"} + kModuleTexts);
}

TEST(KytCommon, RegulationModulesLeaveOutCustom) {
    const auto modules = KytCommon::GetRegulationModules();
    EXPECT_EQ(modules->EnumValues(), (std::vector<int16_t>{dbCAO481Appendix1, dbCAO481Appendix4, dbCAO481Appendix4B,
                                                           dbCAO481Appendix5, dbCAO481Appendix5A, dbCAO481Appendix6}));
    EXPECT_EQ(modules->Enumerator(), kModuleTexts);
}

TEST(KytCommon, LookupsOnTheChoices) {
    const auto choices = KytCommon::GetRegulationChoices();
    // Text lookup ignores case, so the lower-case text still finds 11, which sits at position 6.
    EXPECT_EQ(choices->EnumValue(QStringLiteral("cao 48.1 appendix 5a")), 11);
    EXPECT_EQ(choices->Ordinal(11), 6);
    EXPECT_TRUE(choices->Exists("(custom)"));
    EXPECT_FALSE(choices->Exists(dbCAO481Appendix4A));
    kyttest::ExpectKytError([&] { choices->Exists(10.5); }, 1,
                            QStringLiteral("Invalid data type, must be a string or integer"));
    EXPECT_EQ(choices->Item(1), 10);
    kyttest::ExpectKytError([&] { choices->Item(0); }, 9, QStringLiteral("Subscript out of range"));
    // Positions start at 1 and the list holds seven entries, so 0 and 8 are the first positions to
    // fail at either end.
    kyttest::ExpectKytError([&] { choices->Item(8); }, 9, QStringLiteral("Subscript out of range"));
    // A crew member set to the placeholder rule set has no text among the choices.
    kyttest::ExpectKytError([&] { choices->Description(dbCAO481Appendix4A); }, 1, QStringLiteral("Invalid enum: 7"));
}

TEST(KytCommon, EveryCallBuildsANewList) {
    const auto first = KytCommon::GetRegulationChoices();
    // Changes the caller's list alone: if the lists were shared, the next call would count 8
    // entries.
    first->Add(99, QStringLiteral("Mine"));
    EXPECT_EQ(KytCommon::GetRegulationChoices()->Count(), 7);
    EXPECT_NE(first, KytCommon::GetRegulationChoices());
}
