/*
 * Checks where a report's items land on its pages, which text and font they print with, and how
 * its records sort. The layout tests build a report of numbered rows, change its layout if need
 * be, then ask for its pages and look items up by control name. Changes to the layout come before
 * the first request for pages, since that request lays the report out. The text tests call the
 * measuring functions directly and use one of them to check another. Lengths are in twips, and a
 * control's place counts from 1000 twips inside the sheet's edge.
 */
#include <gtest/gtest.h>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <cmath>

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportRecordset.h"
#include "platform/report/ReportText.h"
#include "tests/platform/report/ReportTestSupport.h"

using namespace kyt::platform;
using namespace kyttest;

namespace {

// Gathers the texts page by page, in item order within a page, so comparing the result with a list
// checks order and repeats as well as presence.
std::vector<QString> Texts(const std::vector<ReportPage>& pages, const QString& name) {
    std::vector<QString> texts;
    for (const ReportPage& page : pages) {
        for (const ReportItem* item : ItemsNamed(page, name)) texts.push_back(item->Text());
    }
    return texts;
}

TEST(ReportLayout, PagesAreNumberedOnceTheirCountIsKnown) {
    auto report = RowsReport(100, std::make_shared<RecordingReportServices>());
    // No layout call comes before this: Pages lays out what is still to do, then returns every
    // page.
    const auto& pages = report->Pages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(Texts(pages, "lblPage"), (std::vector<QString>{"Page: 1 of 3", "Page: 2 of 3", "Page: 3 of 3"}));
    // Every row once, in order, never below the page footer.
    const std::vector<QString> rows = Texts(pages, "txtName");
    // The loop below indexes up to 99, so a wrong count has to end the test here.
    ASSERT_EQ(rows.size(), 100u);
    // Numbers are padded to three digits, from "Row 001" to "Row 100".
    for (int row = 0; row < 100; ++row) EXPECT_EQ(rows[row], QStringLiteral("Row %1").arg(row + 1, 3, 10, QChar('0')));
    for (const ReportPage& page : pages) {
        // The page label marks the top of the page footer; a row may touch it but not reach below
        // it.
        const double footerTop = ItemsNamed(page, "lblPage").front()->rect.top();
        for (const ReportItem* row : ItemsNamed(page, "txtName")) EXPECT_LE(row->rect.bottom(), footerTop);
        EXPECT_EQ(ItemsNamed(page, "lblHeading").size(), 1u) << "page header on page " << page.number;
    }
    // The report header on the first page only, above the page header; the report footer after the last row.
    EXPECT_EQ(Texts(pages, "lblTitle"), std::vector<QString>{"THE ROWS"});
    EXPECT_LT(ItemsNamed(pages[0], "lblTitle").front()->rect.top(),
              ItemsNamed(pages[0], "lblHeading").front()->rect.top());
    ASSERT_EQ(ItemsNamed(pages[2], "lblEnd").size(), 1u);
    EXPECT_GE(ItemsNamed(pages[2], "lblEnd").front()->rect.top(),
              ItemsNamed(pages[2], "txtName").back()->rect.bottom());
    // Numbers print right-aligned, in the control's place, in twips from the sheet's corner.
    const ReportItem& number = *ItemsNamed(pages[1], "txtNumber").front();
    // The first page holds rows 1 to 45, so the second starts with 46.
    EXPECT_EQ(number.Text(), "46");
    EXPECT_EQ(number.alignment, ReportAlignment::Right);
    // 1000 is the margin and 3100 the control's own left edge.
    EXPECT_EQ(number.rect.left(), 1000 + 3100);
    // The second page has no report header, so its first row follows directly on the page header,
    // which is 400 high.
    EXPECT_EQ(ItemsNamed(pages[1], "txtName").front()->rect.top(), 1000 + 400);
}

TEST(ReportLayout, ARowThatNoLongerFitsStartsTheNextPageAndAnEmptyReportHasOnePage) {
    // 45 rows fill the first page exactly; the report footer then needs the second.
    auto full = RowsReport(45, std::make_shared<RecordingReportServices>());
    ASSERT_EQ(full->Pages().size(), 2u);
    // The second page carries the report footer alone; no row is moved over to keep it company.
    EXPECT_EQ(ItemsNamed(full->Pages()[1], "txtName").size(), 0u);
    EXPECT_EQ(ItemsNamed(full->Pages()[1], "lblEnd").size(), 1u);
    EXPECT_EQ(Texts(full->Pages(), "lblPage"), (std::vector<QString>{"Page: 1 of 2", "Page: 2 of 2"}));

    // A report footer that prints nothing takes no page of its own.
    auto blankFooter = RowsReport(45, std::make_shared<RecordingReportServices>());
    // The label stays visible and in place. Only its text is empty, and that is enough for the
    // section to count as printing nothing.
    blankFooter->Layout().Control("lblEnd").setCaption(QString());
    ASSERT_EQ(blankFooter->Pages().size(), 1u);
    EXPECT_EQ(ItemsNamed(blankFooter->Pages()[0], "txtName").size(), 45u);
    EXPECT_EQ(Texts(blankFooter->Pages(), "lblPage"), std::vector<QString>{"Page: 1 of 1"});

    // Without rows there is still one page with the page heading, the report footer and a page
    // count of 1, so callers can rely on a first page.
    auto empty = RowsReport(0, std::make_shared<RecordingReportServices>());
    ASSERT_EQ(empty->Pages().size(), 1u);
    EXPECT_EQ(Texts(empty->Pages(), "lblHeading").size(), 1u);
    EXPECT_EQ(Texts(empty->Pages(), "lblEnd").size(), 1u);
    EXPECT_EQ(Texts(empty->Pages(), "lblPage"), std::vector<QString>{"Page: 1 of 1"});
}

TEST(ReportLayout, AGrowingBoxPushesWhatLiesBelowItDown) {
    auto report = RowsReport(2, std::make_shared<RecordingReportServices>());
    ReportSection& footer = report->Layout().Section(ReportSectionKind::ReportFooter);
    const QString longText = QString("word ").repeated(200);
    // The box is 300 high by design and far too small for 200 words; CanGrow lets it take the
    // height its lines need.
    footer.AddLabel("txtComments", {0, 500, 3000, 300}, longText).setCanGrow(true);
    // This box covers the same heights as the growing one, 500 to 800, so it counts as beside it
    // and not below.
    footer.AddLabel("txtBeside", {3200, 500, 3000, 300}, "beside");
    // The line starts at 900, under the box's designed bottom edge at 800, so it has to move.
    footer.AddLine("linBelow", 0, 900, 9000, 900);
    footer.setHeight(1000);
    const ReportPage& page = report->Pages().back();
    const ReportItem& comments = *ItemsNamed(page, "txtComments").front();
    // Growth counts from the designed height. With 12 lines of 200 twips the box would be 2400
    // high and grow by 2100, which would take the line from 900 to 3000 within its section.
    const double growth = comments.rect.height() - 300;
    EXPECT_GT(comments.lines.size(), 10);
    EXPECT_EQ(comments.lines.join(' ').simplified(), longText.simplified()) << "a growing box loses no word";
    EXPECT_DOUBLE_EQ(growth, comments.lines.size() * comments.lineHeight - 300);
    // lblEnd stands 100 below the top of its section and above the growing box, so it does not
    // move and gives the section's top on the page.
    const double footerTop = ItemsNamed(page, "lblEnd").front()->rect.top() - 100;
    EXPECT_DOUBLE_EQ(ItemsNamed(page, "linBelow").front()->rect.top(), footerTop + 900 + growth);
    // What stands beside the box stays where it is.
    EXPECT_DOUBLE_EQ(ItemsNamed(page, "txtBeside").front()->rect.top(), footerTop + 500);
}

TEST(ReportLayout, TextThatDoesNotFitIsCutWithAnEllipsis) {
    const QFont font("Arial", 9);
    const double line = ReportText::LineHeight(font);
    const QString text = "Emergency procedures and dangerous goods recurrent training";
    struct Case {
        const char* what;
        // The widths come from measuring the text itself, since the installed fonts decide how
        // wide it is. The extra 1 keeps rounding from making an exact fit fail.
        double width;
        double height;
        // 0 means that the number of lines is not checked, because it depends on the font.
        int lines;
        bool cut;
    };
    const Case cases[] = {
        {"wide enough", ReportText::TextWidth(font, text) + 1, line, 1, false},
        {"one line", 1500, line, 1, true},
        {"two lines", 1500, 2 * line, 2, true},
        {"room for all", 1500, 20 * line, 0, false},
    };
    for (const Case& c : cases) {
        const QStringList lines = ReportText::FitLines(text, font, c.width, c.height);
        if (c.lines > 0) {
            EXPECT_EQ(lines.size(), c.lines) << c.what;
        }
        // The ellipsis goes on the last line shown, and only when text was left out.
        EXPECT_EQ(lines.back().endsWith(QChar(0x2026)), c.cut) << c.what << ": " << lines.join('|').toStdString();
        // The width holds for the cut line too, so the ellipsis has to find room within it.
        for (const QString& shown : lines) EXPECT_LE(ReportText::TextWidth(font, shown), c.width) << c.what;
    }
}

// Every word of the text fits the width and, with a height, all its lines fit the box: what a fitted font keeps.
bool PrintsWhole(const QString& text, const QFont& font, double width, double height) {
    // Wrapping can break only between words, so a single word wider than the box rules the font
    // out whatever the height.
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (ReportText::TextWidth(font, word) > width) return false;
    }
    // A height of 0 stands for a box that grows, where only the width limits the font.
    if (height <= 0) return true;
    // A line counts as fitting when three quarters of it do: 1.8 lines of height give floor(2.05)
    // = 2, while 1.7 give floor(1.95) = 1. A box lower than one line still has room for one.
    const int room = std::max(1, static_cast<int>(std::floor(height / ReportText::LineHeight(font) + 0.25)));
    return ReportText::WrapLines(text, font, width).size() <= room;
}

// Works on a copy, so the font passed in keeps its size for the cases that follow.
QFont AtPoints(const QFont& font, double points) {
    QFont sized(font);
    sized.setPointSizeF(points);
    return sized;
}

// A text its box cannot hold takes the largest font, in steps of a tenth of a point and down to three fifths of its
// own, that prints it whole; one that fits, or that no such font saves, keeps its own.
TEST(ReportLayout, ATextThatItsBoxCannotHoldTakesTheLargestFontThatPrintsItWhole) {
    // From 9 points the smallest size allowed is 5.4. If widths shrink with the size, a word in
    // half its width would need 4.5 and so keeps 9, while one in 0.8 of its width gets about 7.2.
    const QFont font("Arial", 9);
    const double line = ReportText::LineHeight(font);
    const QString heading = "Instrument approaches";
    const QString word = "Multi-engine";
    const QString longText = QString("word ").repeated(120).trimmed();
    const struct {
        const char* what;
        QString text;
        double width;
        double height;
        bool smaller;
    } cases[] = {
        {"fits", heading, ReportText::TextWidth(font, heading) + 1, line, false},
        {"a little too wide for one line", heading, ReportText::TextWidth(font, heading) * 0.85, line, true},
        {"a word too wide for a growing box", word, ReportText::TextWidth(font, word) * 0.8, 0, true},
        {"two paragraphs in a box of two lines", "Block\r\nhours", ReportText::TextWidth(font, "Block"), line * 1.6,
         true},
        {"far too wide for one line, whole on two at a smaller font", heading + " and holding",
         ReportText::TextWidth(font, heading + " and holding") * 0.45, line * 1.7, true},
        {"too long for any font", longText, 2000, line, false},
        {"a word too wide even at the smallest font", word, ReportText::TextWidth(font, word) * 0.5, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QFont fitted = ReportText::FittingFont(c.text, font, c.width, c.height);
        // Stops at a wrong choice, because the checks below make sense only for a font that was
        // really made smaller.
        ASSERT_EQ(fitted.pointSizeF() < font.pointSizeF(), c.smaller) << fitted.pointSizeF();
        if (!c.smaller) continue;
        // The small tolerance absorbs rounding in sizes reached by steps of a tenth, which may
        // land just under 5.4.
        EXPECT_GE(fitted.pointSizeF(), font.pointSizeF() * 0.6 - 1e-9);
        EXPECT_TRUE(PrintsWhole(c.text, fitted, c.width, c.height)) << fitted.pointSizeF();
        // Together with the line above this pins the size down: if 7.6 is chosen, 7.6 must print
        // the text whole and 7.7 must not.
        EXPECT_FALSE(PrintsWhole(c.text, AtPoints(font, fitted.pointSizeF() + 0.1), c.width, c.height))
            << fitted.pointSizeF() << " is not the largest";
    }
}

// A text set in its box, the second time from what was remembered, is what the font it fits and its lines give.
TEST(ReportLayout, ATextSetInItsBoxIsItsFittingFontAndItsLinesTheSecondTimeToo) {
    const QFont font("Arial", 9);
    const double line = ReportText::LineHeight(font);
    const QString heading = "Instrument approaches";
    const double wide = ReportText::TextWidth(font, heading);
    // Some cases share text and width but differ in height and growth: the sixty words are cut to
    // three lines in one and wrap in full in the next. What is remembered for one must not answer
    // the other.
    const struct {
        QString text;
        double width;
        double height;
        bool grows;
    } cases[] = {
        {heading, wide + 1, line, false},
        {heading, wide + 1, line, true},
        {heading, wide * 0.85, line, false},
        {heading, wide * 0.6, line * 2, false},
        {heading, wide * 0.6, line, true},
        {QString("word ").repeated(60), wide, line * 3, false},
        {QString("word ").repeated(60), wide, line, true},
        {"Block\r\nhours\rtotal\n", wide, line * 2, false},
        {"Block\r\nhours", wide, line, true},
        {"Night   ", ReportText::TextWidth(font, "Night") + 1, line, false},
        {QString(), wide, line, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + (c.grows ? " growing" : "") + " in " + std::to_string(c.width));
        // A growing box passes 0 for its height, so its font shrinks only for a word that is too
        // wide, never for the number of lines.
        const QFont fitting = ReportText::FittingFont(c.text, font, c.width, c.grows ? 0.0 : c.height);
        // The expected lines are wrapped with the fitted font, not the original one, since a
        // smaller font puts more words on a line.
        const QStringList lines = c.grows ? ReportText::WrapLines(c.text, fitting, c.width)
                                          : ReportText::FitLines(c.text, fitting, c.width, c.height);
        // The first round works the result out and the second may take it from memory; both have
        // to give the same font, lines and line height.
        for (int time = 0; time < 2; ++time) {
            const FittedText fitted = ReportText::Fit(c.text, font, c.width, c.height, c.grows);
            EXPECT_EQ(fitted.font, fitting) << fitted.font.pointSizeF() << " against " << fitting.pointSizeF();
            EXPECT_EQ(fitted.lines, lines) << fitted.lines.join('|').toStdString();
            EXPECT_EQ(fitted.lineHeight, ReportText::LineHeight(fitting));
        }
    }
}

TEST(ReportLayout, CaptionsVisibilityPlacesAndColoursSetAtRunTimeAreWhatPrints) {
    auto report = RowsReport(1, std::make_shared<RecordingReportServices>());
    ReportLayout& layout = report->Layout();
    layout.Control("lblTitle").setCaption("Changed");
    // Places are set relative to the margin: 2000 here prints at 1000 + 2000 = 3000 on the sheet.
    layout.Control("lblTitle").setLeft(2000);
    layout.Control("lblTitle").setForeColor(QColor(255, 0, 0));
    layout.Control("lblEnd").setVisible(false);
    layout.setOrientation(ReportOrientation::Landscape);
    // An unknown name throws instead of giving a null or a new control, so a misspelt name shows
    // at once.
    EXPECT_THROW(layout.Control("lblMissing"), std::invalid_argument);
    const ReportPage& page = report->Pages().front();
    const ReportItem& title = *ItemsNamed(page, "lblTitle").front();
    EXPECT_EQ(title.Text(), "Changed");
    EXPECT_EQ(title.rect.left(), 3000);
    EXPECT_EQ(title.foreColor, QColor(255, 0, 0));
    EXPECT_TRUE(ItemsNamed(page, "lblEnd").empty());
    // Landscape swaps the sheet's sides: its width is the height of upright A4, and the page
    // footer ends 1000 above the new, shorter bottom edge.
    EXPECT_EQ(layout.PageWidth(), ReportLayout::kA4Height);
    EXPECT_EQ(ItemsNamed(page, "lblPage").front()->rect.bottom(), ReportLayout::kA4Width - 1000);
}

TEST(ReportRecordset, SortsOnSeveralKeys) {
    ReportRecordset records;
    records.AppendField("Days", ReportFieldType::Integer);
    records.AppendField("Due", ReportFieldType::Date);
    records.AppendField("Name", ReportFieldType::Text);
    struct Row {
        int64_t days;
        QDate due;
        const char* name;
    };
    const Row rows[] = {{5, {2024, 3, 20}, "b"}, {-1, {2024, 3, 1}, "z"}, {5, {2024, 3, 20}, "A"},
                        {-1, {2023, 3, 1}, "y"}, {5, {2024, 3, 19}, "c"}, {-1, {2023, 3, 1}, "x"}};
    for (const Row& row : rows) {
        const int record = records.AddNew();
        records.SetValue(record, "Days", row.days);
        records.SetValue(record, "Due", row.due);
        records.SetValue(record, "Name", QString(row.name));
    }
    // A seventh record with no field set, to see where missing values sort.
    records.AddNew();
    const auto names = [&records] {
        QString order;
        // Field 2 is Name, the third one appended. The record without values adds nothing to the
        // string, so its place has to be checked separately.
        for (int record = 0; record < records.RecordCount(); ++record) order += records.Text(record, 2);
        return order;
    };
    records.Sort("Days, Due, Name");
    // Later keys decide only between equals: -1 comes before 5, then 2023 before 2024 gives x, y,
    // z, and the 19th before the 20th gives c, A, b.
    EXPECT_EQ(names(), "xyzcAb") << "a record without values sorts first";
    EXPECT_EQ(records.Text(0, 0), "");
    EXPECT_EQ(records.RecordCount(), 7);
    // Field names match without regard to case, and the direction belongs to the key it follows.
    records.Sort("name DESC");
    EXPECT_EQ(names(), "zyxcbA");
    records.Sort("Days DESC, Name ASC");
    EXPECT_EQ(names(), "Abcxyz");
    EXPECT_THROW(records.Sort("Missing"), std::invalid_argument);
    // A value has to fit its field's type; text in an integer field is refused, not converted.
    EXPECT_THROW(records.SetValue(0, "Days", QString("text")), std::invalid_argument);
    // Fields have to be appended before the first record; with seven records present a new one is
    // refused.
    EXPECT_THROW(records.AppendField("Late", ReportFieldType::Text), std::invalid_argument);
}

TEST(ReportLayout, LaysOutPieceByPieceWithTheSameResult) {
    auto whole = RowsReport(300, std::make_shared<RecordingReportServices>());
    auto pieces = RowsReport(300, std::make_shared<RecordingReportServices>());
    // LayOutMore returns false while work is left, so this holds one page count for each
    // unfinished call. The report must be long enough to need several.
    std::vector<int> counts;
    while (!pieces->LayOutMore(40)) counts.push_back(pieces->PageCount());
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_LT(counts.front(), counts.back()) << "the page count grows while laying out";
    ASSERT_EQ(pieces->Pages().size(), whole->Pages().size());
    EXPECT_EQ(Texts(pieces->Pages(), "txtName"), Texts(whole->Pages(), "txtName"));
    // The page labels show that the total is filled in on every page, even on those laid out
    // before it was known.
    EXPECT_EQ(Texts(pieces->Pages(), "lblPage"), Texts(whole->Pages(), "lblPage"));
}

// Only where each page begins is kept: a page asked for alone, in any order, is laid out again as it stood in the
// whole report, page breaks, numbers and the report footer included.
TEST(ReportLayout, APageAskedForAloneInAnyOrderIsThePageOfTheWholeReport) {
    for (const bool breakEachRow : {false, true}) {
        SCOPED_TRACE(breakEachRow ? "a page break at every row" : "rows flowing over the pages");
        auto whole = RowsReport(100, std::make_shared<RecordingReportServices>());
        auto alone = RowsReport(100, std::make_shared<RecordingReportServices>());
        if (breakEachRow) {
            // Number differs from row to row, so a break on its change starts a page at each row.
            whole->Layout().setPageBreakField(QStringLiteral("Number"));
            alone->Layout().setPageBreakField(QStringLiteral("Number"));
        }
        const std::vector<ReportPage> pages = whole->Pages();
        // LayOutAll finds the page breaks and returns the count, which has to be known before
        // single pages are asked for.
        const int count = alone->LayOutAll();
        ASSERT_EQ(count, static_cast<int>(pages.size()));
        // The order jumps back and forth so that no page can lean on the one before it. With 3
        // pages it is 3, 1, 1, 2, 2, which also asks for the same page twice running.
        for (const int number : {count, 1, count / 2, 2, count - 1}) {
            const ReportPage& page = alone->Page(number);
            EXPECT_EQ(page.number, number);
            for (const char* name : {"txtName", "lblPage", "lblHeading", "lblTitle", "lblEnd"}) {
                // Pages are numbered from 1 and the vector from 0, hence the number - 1.
                EXPECT_EQ(Texts({page}, QString::fromLatin1(name)),
                          Texts({pages[static_cast<size_t>(number - 1)]}, QString::fromLatin1(name)))
                    << name << " on page " << number;
            }
            // Items are compared by index below, so both pages need the same number of items, in
            // the same order.
            ASSERT_EQ(page.items.size(), pages[static_cast<size_t>(number - 1)].items.size()) << number;
            for (size_t i = 0; i < page.items.size(); ++i)
                EXPECT_EQ(page.items[i].rect, pages[static_cast<size_t>(number - 1)].items[i].rect) << number;
        }
    }
}

}  // namespace
