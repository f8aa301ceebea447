#include <gtest/gtest.h>

#include "kytdb/regulation/EarliestSignOnInput.h"
#include "kytdb/regulation/EarliestSignOnOption.h"
#include "kytdb/regulation/EarliestSignOnResult.h"
#include "kytdb/regulation/LatestSignOffInput.h"
#include "kytdb/regulation/LatestSignOffResult.h"

using namespace kytdb;

TEST(ResultRecords, NewRecordsHoldNoBoundAndNoText) {
    const auto earliest = NewEarliestSignOnResult();
    EXPECT_EQ(earliest->TheDate, 0.0);
    EXPECT_EQ(earliest->Description, "");
    const LatestSignOffResult latest;
    EXPECT_EQ(latest.TheDate, 0.0);
    EXPECT_EQ(latest.Description, "");
    const EarliestSignOnOption option;
    EXPECT_EQ(option.Text, "");
    EXPECT_EQ(option.TheOption, 0);
}

TEST(ResultRecords, RequestsKeepNameAndReferenceDate) {
    const auto earliest = NewEarliestSignOnInput("Jones", 45351.0);
    EXPECT_EQ(earliest->PilotName(), "Jones");
    EXPECT_EQ(earliest->ReferenceDate(), 45351.0);
    const auto latest = NewLatestSignOffInput("Brown", 45352.0);
    latest->Initialize("Green", 45353.0);
    EXPECT_EQ(latest->PilotName(), "Green");
    EXPECT_EQ(latest->ReferenceDate(), 45353.0);
}
