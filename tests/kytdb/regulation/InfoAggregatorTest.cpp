#include "kytdb/regulation/InfoAggregator.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

InfoAggregator Of(const QStringList& texts) {
    InfoAggregator aggregator;
    for (const QString& text : texts) aggregator.AddInfo(text);
    return aggregator;
}

const int32_t kIndexError = ErrorNumber(KytErrorCode::IndexOutOfBounds);

}  // namespace

TEST(InfoAggregator, JoinPutsSeparatorsOnlyAfterANonEmptyResult) {
    struct Case {
        QStringList texts;
        QString joined;
    };
    const std::vector<Case> cases = {
        {{}, ""},          {{"a"}, "a"},   {{"a", "b", "c"}, "a,b,c"}, {{"a", "", "b"}, "a,,b"}, {{"", "", "b"}, "b"},
        {{"a", ""}, "a,"}, {{"", ""}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Of(c.texts).Join(","), c.joined) << c.texts.join('|').toStdString();
    EXPECT_EQ(Of({"x", "y"}).Join("\r\n\r\n"), "x\r\n\r\ny");
}

TEST(InfoAggregator, PrefixGoesBeforeEverythingAndAloneOnAnEmptyList) {
    InfoAggregator aggregator;
    aggregator.AddInfo("b");
    aggregator.PrefixInfo("a");
    aggregator.AddInfo("c");
    EXPECT_EQ(aggregator.Join(";"), "a;b;c");
    EXPECT_EQ(aggregator.GetFirst(), "a");

    InfoAggregator empty;
    empty.PrefixInfo("The maximum duty is 24 hours.");
    EXPECT_EQ(empty.GetSingle(), "The maximum duty is 24 hours.");
}

TEST(InfoAggregator, AddAppendsTheOtherTextsInOrder) {
    InfoAggregator aggregator = Of({"a"});
    aggregator.Add(InfoAggregator());
    EXPECT_EQ(aggregator.Enumerator(), QStringList{"a"});
    aggregator.Add(Of({"b", "c"}));
    EXPECT_EQ(aggregator.Enumerator(), (QStringList{"a", "b", "c"}));
    aggregator.Add(aggregator);
    EXPECT_EQ(aggregator.Enumerator(), (QStringList{"a", "b", "c", "a", "b", "c"}));
}

TEST(InfoAggregator, EmptyTextsCountAndClearEmpties) {
    InfoAggregator aggregator;
    EXPECT_TRUE(aggregator.IsEmpty());
    aggregator.AddInfo("");
    EXPECT_FALSE(aggregator.IsEmpty());
    EXPECT_EQ(aggregator.GetSingle(), "");
    aggregator.Clear();
    EXPECT_TRUE(aggregator.IsEmpty());
    QStringList seen;
    for (const QString& text : Of({"x", "y"})) seen.append(text);
    EXPECT_EQ(seen, (QStringList{"x", "y"}));
}

TEST(InfoAggregator, FirstAndSingleRefuseTheWrongCount) {
    kyttest::ExpectKytError([] { InfoAggregator().GetFirst(); }, kIndexError,
                            "Index: Expected at least one item in info aggregator. out of bounds");
    kyttest::ExpectKytError([] { InfoAggregator().GetSingle(); }, kIndexError,
                            "Index: Expected only one item in info aggregator. out of bounds");
    kyttest::ExpectKytError(
        [] {
            Of({"a", "b"}).GetSingle();
        },
        kIndexError, "Index: Expected only one item in info aggregator. out of bounds");
    EXPECT_EQ(Of({"a", "b"}).GetFirst(), "a");
    EXPECT_EQ(Of({"only"}).GetSingle(), "only");
}
