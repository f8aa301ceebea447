#include "kyt/toolkit/MarkdownToRTF.h"

#include <QList>
#include <utility>

namespace kyt::MarkdownToRTF {
namespace {

// Stand-ins for the marks of a literal text, from the private use area, which no stored text can hold: the mark
// searches do not see them, and they become the marks again once the formatting is done.
constexpr char16_t kLiteralAsterisk = u'\uE02A';
constexpr char16_t kLiteralUnderscore = u'\uE05F';

// The characters that rich text itself reads, escaped so that a text shows as typed.
QString EscapeRichText(QString text) {
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'{', QStringLiteral("\\{"));
    text.replace(u'}', QStringLiteral("\\}"));
    return text;
}

// The start and the last character of one marked range (0-based, both included).
using Range = std::pair<qsizetype, qsizetype>;

// The ranges of paired marks: after an opening mark at p, the closing one is searched from p + minGap on, so at
// least one character lies between; scanning goes on from the character after the closing mark's first.
QList<Range> FindPairs(const QString& text, const QString& mark, qsizetype minGap) {
    QList<Range> ranges;
    qsizetype from = 0;
    while (true) {
        const qsizetype p = text.indexOf(mark, from);
        if (p < 0) break;
        const qsizetype q = text.indexOf(mark, p + minGap);
        if (q < 0) {
            from = p + 1;
            continue;
        }
        ranges.append({p, q + mark.size() - 1});
        from = q + 1;
    }
    return ranges;
}

// Replaces the ranges, the last first, by the group opener, the text between the two marks, and "}".
QString ReplacePairs(QString text, const QString& mark, qsizetype minGap, const QString& opener) {
    const QList<Range> ranges = FindPairs(text, mark, minGap);
    for (auto it = ranges.crbegin(); it != ranges.crend(); ++it) {
        const auto [start, last] = *it;
        const qsizetype innerStart = start + mark.size();
        const qsizetype innerLength = last - mark.size() + 1 - innerStart;
        text.replace(start, last - start + 1, opener + text.mid(innerStart, innerLength) + u'}');
    }
    return text;
}

}  // namespace

QString Convert(const QString& strText) {
    QString text = ReplacePairs(EscapeRichText(strText), QStringLiteral("**"), 3, QStringLiteral("{\\b "));
    text = ReplacePairs(text, QStringLiteral("_"), 2, QStringLiteral("{\\i "));
    text.replace(QStringLiteral("\r\n    "), QStringLiteral("\r\n\\li600 "));
    text.replace(QStringLiteral("\r\n  "), QStringLiteral("\r\n\\li300 "));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\par\\li0 "));
    text.replace(kLiteralAsterisk, u'*');
    text.replace(kLiteralUnderscore, u'_');
    return u'{' + text + QStringLiteral("\\par}");
}

QString EscapeText(const QString& text) {
    QString marked = text;
    marked.replace(u'*', kLiteralAsterisk);
    marked.replace(u'_', kLiteralUnderscore);
    return marked;
}

}  // namespace kyt::MarkdownToRTF
