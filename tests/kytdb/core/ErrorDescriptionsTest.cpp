/*
 * Checks how error codes become raised errors with fixed texts. A code is added to a common base
 * to give the error number, and the text may take in a detail from the caller. Run-time errors
 * have methods of their own and small numbers without the base.
 */
#include "kytdb/core/ErrorDescriptions.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

// A code without the base, the detail passed in and the whole text expected.
struct TableCase {
    int32_t code;
    const char* detail;
    const char* expected;
};

}  // namespace

// The detail is the entire text for code 1, is added to a fixed text for others, and is ignored by
// codes such as 4, 6 and 8. An empty detail leaves the fixed part as it is, with its trailing
// space for code 5.
TEST(ErrorDescriptions, TableTexts) {
    const std::vector<TableCase> cases = {
        {1, "Could not open file x", "Could not open file x"},
        {1, "", ""},
        {2, "7", "Index: 7 out of bounds"},
        {3, "A/B", "Invalid Name: A/B"},
        {4, "ignored", "Invalid data type, expected Integer or String"},
        {5, "", "Pilot not found: "},
        {5, "Smith", "Pilot not found: Smith"},
        {6, "x", "Object not saved"},
        {7, "12", "Invalid index: 12"},
        {8, "Crew member has already accepted", "The Method/Property is locked"},
        {9, "x", "Object is Nothing"},
        {10, "VH-ABC", "Aircraft already exists: VH-ABC"},
        {11, "Jones", "Pilot already exists: Jones"},
        {12, "B737", "Aircraft Type already exists: B737"},
        {14, "Time offset", "Invalid argument Time offset"},
        {15, "3", "Object does not exist 3"},
        {16, "x", "Object is undeletable"},
        {17, "y", "Object already exists: y"},
        {18, "z", "Method or property is not supported or deprecated: z"},
        {19, "w", "Method or property has been deprecated: w"},
    };
    // Each row goes through both overloads, the full number and the enum value, which have to
    // raise the same error.
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.code);
        const int32_t number = kKytErrorBase + c.code;
        kyttest::ExpectKytError([&] { ErrorDescriptions::RaiseError(number, QString::fromUtf8(c.detail)); }, number,
                                QString::fromUtf8(c.expected));
        kyttest::ExpectKytError(
            [&] { ErrorDescriptions::RaiseError(static_cast<KytErrorCode>(c.code), QString::fromUtf8(c.detail)); },
            number, QString::fromUtf8(c.expected));
    }
}

// Code 13 is a gap in the table and 20 lies past its end. RaiseError simply returns for such
// numbers, so a caller cannot count on it to stop the flow.
TEST(ErrorDescriptions, NumbersOutsideTheTableRaiseNothing) {
    for (int32_t number : {kKytErrorBase + 13, kKytErrorBase + 20, kKytErrorBase, 5, 0, -1}) {
        SCOPED_TRACE(number);
        EXPECT_NO_THROW(ErrorDescriptions::RaiseError(number, QStringLiteral("x")));
    }
}

// 0x80040005 is too large for a signed 32-bit number, so it wraps to a negative one. Checks for a
// positive error number would miss it.
TEST(ErrorDescriptions, NumberIsNegativeThirtyTwoBit) {
    EXPECT_EQ(ErrorNumber(KytErrorCode::PilotNotFound), static_cast<int32_t>(0x80040005u));
    EXPECT_LT(ErrorNumber(KytErrorCode::PilotNotFound), 0);
}

// These raise 6, 9 and 5 as they are, although RaiseError given a bare 5 raises nothing.
TEST(ErrorDescriptions, RunTimeErrors) {
    kyttest::ExpectKytError([] { ErrorDescriptions::RaiseOverflow(); }, 6, QStringLiteral("Overflow"));
    kyttest::ExpectKytError([] { ErrorDescriptions::RaiseSubscriptOutOfRange(); }, 9,
                            QStringLiteral("Subscript out of range"));
    kyttest::ExpectKytError([] { ErrorDescriptions::RaiseInvalidCall(); }, 5,
                            QStringLiteral("Invalid procedure call or argument"));
}
