#pragma once

#include <QString>
#include <QStringList>

#include "kyt/toolkit/MsgBoxStyle.h"

namespace kyt {

// A message that lists things (crew members left out of a backup, damaged ones, changes left unfinished) and still
// fits the smallest screen whatever their number: its head, the first few texts of the list, "… and 35 more" with
// what they are, and its tail; the whole list is a click away, under the message box's Show Details... button.
class ListedMessage {
public:
    // The texts shown in the message itself; each may take a few lines.
    static constexpr qsizetype kShown = 5;
    // The names one sentence of a message lists.
    static constexpr qsizetype kNamesShown = 10;

    // Before the list: what happened. Where the list holds one short text, the two share a line.
    QString head;
    // Every text of the list, in order.
    QStringList items;
    // What the texts left out of the message are, after "… and 35 more": "damaged crew members".
    QString more;
    // After the list: what to do.
    QString tail;
    // Between two texts of the list.
    QString separator = QStringLiteral("\n");

    // Names for one sentence: the first few (`shown`), apart by commas, and "and 35 more".
    static QString Names(const QStringList& names, qsizetype shown = kNamesShown);

    // The head, the first texts of the list, how many more there are, and the tail.
    QString Text() const;
    // The whole list where the message leaves some of it out; empty otherwise.
    QString Details() const;
    // Shows the message through the prompt service.
    MsgBoxResult Show(int32_t style, const QString& title = QString()) const;
};

}  // namespace kyt
