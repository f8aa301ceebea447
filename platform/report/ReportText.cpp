#include "platform/report/ReportText.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/report/FittedTextCache.h"
#include "platform/report/TwipsFonts.h"

namespace kyt::platform::ReportText {
namespace {

// A line counts as fitting when at most this much of it would stick out below the control: fonts leave room above
// and below their letters.
constexpr double kLineFitSlack = 0.25;
// How far a text's font may shrink to print whole, and by how much at a time, in points.
constexpr double kSmallestShare = 0.6;
constexpr double kShrinkStep = 0.1;

double Points(const QFont& pointFont) {
    return pointFont.pointSizeF() > 0 ? pointFont.pointSizeF() : 9.0;
}

QFont AtSize(const QFont& pointFont, double points) {
    QFont font(pointFont);
    font.setPointSizeF(points);
    return font;
}

bool IsPlainLine(const QString& text) {
    return !text.contains(u'\n') && !text.contains(u'\r');
}

QStringList Paragraphs(const QString& text) {
    if (IsPlainLine(text)) return {text};
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return plain.split(u'\n');
}

// Where each line of a paragraph too wide for its box begins, and how long it is, as the text layout breaks it:
// between words where it can, else anywhere.
std::vector<std::pair<qsizetype, qsizetype>> LineSpans(const QString& paragraph, const QFont& font, double width) {
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        spans.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return spans;
}

QStringList LinesOf(const QString& paragraph, const std::vector<std::pair<qsizetype, qsizetype>>& spans) {
    QStringList lines;
    for (const auto& [start, length] : spans) {
        QString text = paragraph.mid(start, length);
        // The blank that ended the line belongs to the break, not to the line.
        while (text.endsWith(u' ')) text.chop(1);
        lines.append(text);
    }
    return lines;
}

QStringList WrapParagraph(const QString& paragraph, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(paragraph) <= width) return {paragraph};
    return LinesOf(paragraph, LineSpans(paragraph, font, width));
}

// Whether no word (a run of letters between blanks) of the paragraph is wider than the box. A word that stands
// within one line of the layout is narrower than the line; only one that a line break cuts needs a measure.
bool WordsFit(const QString& paragraph, const std::vector<std::pair<qsizetype, qsizetype>>& spans,
              const QFontMetricsF& metrics, double width) {
    for (size_t i = 1; i < spans.size(); ++i) {
        const qsizetype cut = spans[i].first;
        if (cut <= 0 || cut >= paragraph.size() || paragraph[cut - 1].isSpace() || paragraph[cut].isSpace()) continue;
        qsizetype start = cut;
        while (start > 0 && !paragraph[start - 1].isSpace()) --start;
        qsizetype end = cut;
        while (end < paragraph.size() && !paragraph[end].isSpace()) ++end;
        if (metrics.horizontalAdvance(paragraph.mid(start, end - start)) > width) return false;
    }
    return true;
}

// The lines a box of that height holds, as FitLines counts them.
int LineRoom(double height, double lineHeight) {
    return std::max(1, static_cast<int>(std::floor(height / lineHeight + kLineFitSlack)));
}

// A text measured at one font in its box: how wide each paragraph is on one line, and where every word fits the
// width and, with a height, all the lines fit the box, the lines as WrapLines breaks them and their height.
struct Setting {
    std::vector<double> widths;
    bool whole = false;
    QStringList lines;
    double lineHeight = 0.0;
};

// The lines the paragraphs take at least: one each, two for one wider than the box at a smaller font (a larger font
// sets it wider still), unless only the blanks at its end stick out.
int LinesAtLeast(const QStringList& paragraphs, const Setting* smaller, double width) {
    int lines = 0;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const bool wide = smaller && smaller->widths[static_cast<size_t>(i)] > width;
        lines += wide && !paragraphs[i].endsWith(u' ') ? 2 : 1;
    }
    return lines;
}

// What a text's measures at other sizes tell before it is measured at one: the setting at its own font and how much
// smaller this one is, and a setting at a smaller font, if any.
struct Measured {
    const Setting* own = nullptr;
    double scale = 1.0;
    const Setting* smaller = nullptr;
};

// A paragraph at least this many times as wide as the box at the text's own font, scaled to a smaller one, is wider
// than the box there too: the widths of an unhinted font grow in step with its size, rounded by 1/64 of a pixel a
// letter at most.
constexpr double kSurelyWider = 1.05;

// A paragraph that fits the width takes one measure; one that does not is laid out once, unless the box has no room
// for a second line. What was measured at other sizes spares measures: a box that cannot hold the lines the text
// takes at a smaller font is told without any (the setting then has no widths), and a paragraph far wider than the
// box at its own font is laid out without its width measured first (its width is then the scaled one).
Setting SetAt(const QStringList& paragraphs, const QFont& font, double width, double height,
              const Measured& measured = {}) {
    const QFontMetricsF metrics(font);
    Setting setting;
    setting.lineHeight = metrics.lineSpacing();
    const int room = height > 0.0 ? LineRoom(height, setting.lineHeight) : std::numeric_limits<int>::max();
    if (measured.smaller && LinesAtLeast(paragraphs, measured.smaller, width) > room) return setting;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const double scaled = measured.own ? measured.own->widths[static_cast<size_t>(i)] * measured.scale : 0.0;
        setting.widths.push_back(scaled > width * kSurelyWider ? scaled : metrics.horizontalAdvance(paragraphs[i]));
    }
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const QString& paragraph = paragraphs[i];
        if (setting.widths[static_cast<size_t>(i)] <= width) {
            setting.lines.append(paragraph);
        } else {
            // Wider than the box, it takes two lines at least, unless only the blanks at its end stick out.
            if (setting.lines.size() + 2 > room && !paragraph.endsWith(u' ')) return setting;
            const auto spans = LineSpans(paragraph, font, width);
            if (!WordsFit(paragraph, spans, metrics, width)) return setting;
            setting.lines.append(LinesOf(paragraph, spans));
        }
        if (setting.lines.size() > room) return setting;
    }
    setting.whole = true;
    return setting;
}

// The sizes a text's font may take below its own, largest first, as it shrinks step by step down to the smallest.
std::vector<double> SmallerSizes(double points) {
    const double smallest = points * kSmallestShare;
    std::vector<double> sizes;
    for (double size = points - kShrinkStep; size > smallest; size -= kShrinkStep) sizes.push_back(size);
    sizes.push_back(smallest);
    return sizes;
}

// Where among the sizes the text will likely print whole first, told from its measure at its own size: unhinted,
// widths and line heights grow in step with the size, and a paragraph takes at least as many lines as its width
// is many times the box's. Only where to look first: the search then measures.
size_t LikelySize(const Setting& own, double points, const std::vector<double>& sizes, double width, double height) {
    if (height <= 0.0) return sizes.size() / 2;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const double scale = sizes[i] / points;
        int lines = 0;
        for (const double paragraph : own.widths)
            lines += std::max(1, static_cast<int>(std::ceil(paragraph * scale / width)));
        if (lines <= LineRoom(height, own.lineHeight * scale)) return i;
    }
    return sizes.size() - 1;
}

// The text at the largest of the sizes that prints it whole, else at its own size as far as it fits. A smaller font
// never prints less of a text, so the search starts where the text likely fits and halves the rest.
std::pair<QFont, Setting> Fitting(const QStringList& paragraphs, const QFont& pointFont, double width, double height) {
    Setting own = SetAt(paragraphs, TwipsFont(pointFont), width, height);
    if (own.whole) return {pointFont, std::move(own)};
    const double points = Points(pointFont);
    const std::vector<double> sizes = SmallerSizes(points);
    const auto at = [&](size_t i, const Setting* smaller = nullptr) {
        return SetAt(paragraphs, TwipsFonts::At(pointFont, sizes[i]), width, height,
                     {&own, sizes[i] / points, smaller});
    };
    size_t likely = LikelySize(own, points, sizes, width, height);
    Setting setting = at(likely);
    // The search keeps first < whole: sizes[whole] prints whole, sizes[first - 1] does not (or is the text's own).
    size_t first = 0;
    size_t whole = likely;
    if (!setting.whole) {
        // Most texts that do not fit are long ones that no smaller font saves: they are told at one look.
        whole = sizes.size() - 1;
        first = likely + 1;
        if (likely == whole) return {pointFont, std::move(own)};
        setting = at(first);
        if (setting.whole) return {AtSize(pointFont, sizes[first]), std::move(setting)};
        if (first == whole) return {pointFont, std::move(own)};
        setting = at(whole);
        if (!setting.whole) return {pointFont, std::move(own)};
        ++first;
    } else if (likely > 0) {
        Setting larger = at(likely - 1, &setting);
        if (!larger.whole) return {AtSize(pointFont, sizes[likely]), std::move(setting)};
        setting = std::move(larger);
        whole = likely - 1;
    }
    while (first < whole) {
        const size_t middle = first + (whole - first) / 2;
        Setting tried = at(middle, &setting);
        if (tried.whole) {
            whole = middle;
            setting = std::move(tried);
        } else {
            first = middle + 1;
        }
    }
    return {AtSize(pointFont, sizes[whole]), std::move(setting)};
}

}  // namespace

QFont FittingFont(const QString& text, const QFont& pointFont, double width, double height) {
    return Fitting(Paragraphs(text), pointFont, width, height).first;
}

FittedText Fit(const QString& text, const QFont& pointFont, double width, double height, bool grows) {
    FittedTextCache& cache = FittedTextCache::Shared();
    const FittedTextCache::Key key{text, pointFont, width, height, grows};
    if (auto fitted = cache.Find(key)) return *std::move(fitted);
    const QStringList paragraphs = Paragraphs(text);
    auto [font, setting] = Fitting(paragraphs, pointFont, width, grows ? 0.0 : height);
    FittedText fitted{font, std::move(setting.lines), setting.lineHeight};
    // The lines of a text that prints whole are those WrapLines and FitLines give, except for one that fills its
    // only line to the blanks at its end: FitLines cuts that one.
    const bool wholeOnOneLine = paragraphs.size() == 1 && setting.widths.front() <= width;
    if (!setting.whole) {
        fitted.lines = grows ? WrapLines(text, font, width) : FitLines(text, font, width, height);
    } else if (!grows && fitted.lines.size() == 1 && !wholeOnOneLine) {
        fitted.lines = FitLines(text, font, width, height);
    }
    cache.Insert(key, fitted);
    return fitted;
}

QFont TwipsFont(const QFont& pointFont) {
    return TwipsFonts::At(pointFont, Points(pointFont));
}

double LineHeight(const QFont& pointFont) {
    return QFontMetricsF(TwipsFont(pointFont)).lineSpacing();
}

double TextWidth(const QFont& pointFont, const QString& text) {
    return QFontMetricsF(TwipsFont(pointFont)).horizontalAdvance(text);
}

QStringList WrapLines(const QString& text, const QFont& pointFont, double width) {
    const QFont font = TwipsFont(pointFont);
    QStringList lines;
    for (const QString& paragraph : Paragraphs(text)) lines.append(WrapParagraph(paragraph, font, width));
    return lines;
}

QStringList FitLines(const QString& text, const QFont& pointFont, double width, double height) {
    const QFont font = TwipsFont(pointFont);
    const QFontMetricsF metrics(font);
    if (IsPlainLine(text) && metrics.horizontalAdvance(text) <= width) return {text};
    const int room = LineRoom(height, metrics.lineSpacing());
    if (room == 1) {
        QString line = text;
        line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
        return {metrics.elidedText(line, Qt::ElideRight, width)};
    }
    QStringList lines = WrapLines(text, pointFont, width);
    if (lines.size() <= room) return lines;
    // The last line shown takes the rest of the text, so that its ellipsis says something was cut.
    const QString rest = lines.mid(room - 1).join(u' ');
    lines = lines.mid(0, room - 1);
    lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
    return lines;
}

}  // namespace kyt::platform::ReportText
