/*
 * Builds the text of a message about a list and hands it to the prompt service. Text shortens a
 * long list, and Details then carries all of it.
 */
#include "kyt/toolkit/ListedMessage.h"

#include "kyt/toolkit/PromptService.h"

namespace kyt {
namespace {

const QString kParagraph = QStringLiteral("\n\n");

void AddParagraph(QString& text, const QString& paragraph) {
    if (paragraph.isEmpty()) return;
    if (!text.isEmpty()) text += kParagraph;
    text += paragraph;
}

}  // namespace

// With 12 names and 10 shown, the ten are followed by "and 2 more".
QString ListedMessage::Names(const QStringList& names, qsizetype shown) {
    if (names.size() <= shown) return names.join(QStringLiteral(", "));
    return names.first(shown).join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(names.size() - shown);
}

QString ListedMessage::Text() const {
    // "Nothing was restored: 'Ben' was kept as it is." reads as one sentence, and a few names on one line.
    const bool oneLine = items.size() == 1 || (items.size() <= kShown && !separator.contains(u'\n'));
    // The items join the head's line only after a colon, and only if none of them holds a line
    // break; otherwise they start a paragraph of their own.
    if (oneLine && head.endsWith(u':') && !items.join(separator).contains(u'\n')) {
        QString text = head + u' ' + items.join(separator);
        AddParagraph(text, tail);
        return text;
    }
    QString text = head;
    AddParagraph(text, items.first(std::min(items.size(), kShown)).join(separator));
    if (items.size() > kShown) {
        QString rest = QStringLiteral("… and %1 more").arg(items.size() - kShown);
        if (!more.isEmpty()) rest += u' ' + more;
        AddParagraph(text, rest + QStringLiteral(": Show Details... lists them all."));
    }
    AddParagraph(text, tail);
    return text;
}

// Uses the same limit as Text, so the sentence pointing to the details appears just when there are
// some: none for 5 items, the whole list for 6.
QString ListedMessage::Details() const {
    return items.size() > kShown ? items.join(separator) : QString();
}

MsgBoxResult ListedMessage::Show(int32_t style, const QString& title) const {
    return Prompts().MsgBox(Text(), style, title, Details());
}

}  // namespace kyt
