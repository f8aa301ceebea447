/*
 * Checks an ordered list that pairs 16-bit numbers with descriptions and can be searched by
 * either. Entries keep the order in which they were added, repeats included, and a search returns
 * the first match. Positions count from 1, and failed lookups raise an error with a number and
 * text that depend on the method used.
 */
#include "kytdb/core/EnumMatrix.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

// Walks the list with a range-based for, so the tests cover its iterators as well as its lookups.
QStringList Iterated(const EnumMatrix& list) {
    QStringList descriptions;
    for (const QString& description : list) descriptions.append(description);
    return descriptions;
}

}  // namespace

// An unknown value raises error 1 with the value in its text, while a bad position raises error 9.
// Exists and iteration accept an empty list.
TEST(EnumMatrix, EmptyList) {
    const EnumMatrix list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Exists(5));
    EXPECT_FALSE(list.Exists(QStringLiteral("x")));
    kyttest::ExpectKytError([&] { list.Description(5); }, 1, QStringLiteral("Invalid enum: 5"));
    kyttest::ExpectKytError([&] { list.Item(1); }, 9, QStringLiteral("Subscript out of range"));
    EXPECT_TRUE(Iterated(list).isEmpty());
    EXPECT_TRUE(list.EnumValues().empty());
}

// Descriptions match without regard to case, so "b" finds the first entry, "B", and gives 3
// although a later entry is spelled "b" with 4. The second entry stays reachable by its position
// and by its own text.
TEST(EnumMatrix, RepeatsKeepTheFirstMatch) {
    EnumMatrix list;
    list.Add(3, QStringLiteral("B"));
    list.Add(3, QStringLiteral("C"));
    list.Add(4, QStringLiteral("b"));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Description(3), QStringLiteral("B"));
    EXPECT_EQ(list.Ordinal(3), 1);
    EXPECT_EQ(list.Ordinal(4), 3);
    EXPECT_EQ(list.EnumValue(QStringLiteral("c")), 3);
    EXPECT_EQ(list.EnumValue(QStringLiteral("b")), 3);
    EXPECT_EQ(list.Item(2), 3);
    EXPECT_EQ(list.EnumValues(), (std::vector<int16_t>{3, 3, 4}));
    EXPECT_EQ(Iterated(list), (QStringList{"B", "C", "b"}));
    EXPECT_EQ(list.Enumerator(), Iterated(list));
}

// A description has to match as a whole, so "Minus" does not find "Minus two". With one entry,
// position 1 is the only valid one.
TEST(EnumMatrix, LookupFailures) {
    EnumMatrix list;
    list.Add(-2, QStringLiteral("Minus two"));
    kyttest::ExpectKytError([&] { list.Ordinal(7); }, 1, QStringLiteral("Enum not found 7"));
    kyttest::ExpectKytError([&] { list.Description(-3); }, 1, QStringLiteral("Invalid enum: -3"));
    kyttest::ExpectKytError([&] { list.EnumValue(QStringLiteral("Minus")); }, 1,
                            QStringLiteral("Invalid description: Minus"));
    kyttest::ExpectKytError([&] { list.Item(0); }, 9, QStringLiteral("Subscript out of range"));
    kyttest::ExpectKytError([&] { list.Item(2); }, 9, QStringLiteral("Subscript out of range"));
}

TEST(EnumMatrix, ExistsTakesWholeNumbersAndTexts) {
    EnumMatrix list;
    list.Add(-2, QStringLiteral("Minus two"));
    EXPECT_TRUE(list.Exists(int16_t{-2}));
    EXPECT_TRUE(list.Exists(int32_t{-2}));
    EXPECT_FALSE(list.Exists(int32_t{65534}));  // not the same value as -2 in 16 bits
    EXPECT_TRUE(list.Exists(QStringLiteral("MINUS TWO")));
    EXPECT_TRUE(list.Exists("minus two"));
    EXPECT_FALSE(list.Exists(QStringLiteral("Minus")));
    // The type decides, not the value: -2.0 is refused although -2 is in the list.
    for (const double bad : {2.5, -2.0}) {
        kyttest::ExpectKytError([&] { list.Exists(bad); }, 1,
                                QStringLiteral("Invalid data type, must be a string or integer"));
    }
}

// The copy looks up each value's description in the source, which gives the first match. The
// second entry for 1 therefore arrives as "One", and "Uno" is lost.
TEST(EnumMatrix, AddEnumMatrixCopiesWithFirstDescriptions) {
    EnumMatrix other;
    other.Add(1, QStringLiteral("One"));
    other.Add(1, QStringLiteral("Uno"));
    other.Add(2, QStringLiteral("Two"));
    EnumMatrix list;
    list.Add(0, QStringLiteral("Zero"));
    list.AddEnumMatrix(other);
    EXPECT_EQ(list.EnumValues(), (std::vector<int16_t>{0, 1, 1, 2}));
    EXPECT_EQ(Iterated(list), (QStringList{"Zero", "One", "One", "Two"}));
    EXPECT_EQ(other.Count(), 3);
}

// The entries to copy have to be settled before the list grows, or the loop would keep meeting the
// ones it has just added.
TEST(EnumMatrix, AddedToItselfDoublesOnce) {
    EnumMatrix list;
    list.Add(1, QStringLiteral("One"));
    list.Add(2, QStringLiteral("Two"));
    list.AddEnumMatrix(list);
    EXPECT_EQ(Iterated(list), (QStringList{"One", "Two", "One", "Two"}));
}
