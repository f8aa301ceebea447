#include "kyt/toolkit/FittingLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include "kyt/toolkit/WindowLook.h"

namespace kyt {

FittingLabel::FittingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

// Where QLabel puts its text: inside the frame and margin, and a framed label's indent on its aligned side.
QRect FittingLabel::TextRoom() const {
    QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int textIndent =
        indent() >= 0 ? indent() : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(u'x') / 2 : 0);
    const Qt::Alignment side = QStyle::visualAlignment(layoutDirection(), alignment());
    if (side & Qt::AlignLeft) room.setLeft(room.left() + textIndent);
    if (side & Qt::AlignRight) room.setRight(room.right() - textIndent);
    return room;
}

// The text as drawn: with a buddy, "&" marks the access key and "&&" stands for "&".
QString FittingLabel::ShownText() const {
    if (buddy() == nullptr) return text();
    QString shown;
    const QString source = text();
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source[i] == u'&' && i + 1 < source.size()) ++i;
        shown += source[i];
    }
    return shown;
}

QFont FittingLabel::TextFont() const {
    const bool plainLine = textFormat() != Qt::RichText && !wordWrap() && !text().contains(u'\n');
    return plainLine ? WindowLook::CondensedToFit(font(), ShownText(), TextRoom().width()) : font();
}

void FittingLabel::paintEvent(QPaintEvent* event) {
    const QFont textFont = TextFont();
    if (textFont == font()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(textFont);
    // A label with a buddy shows its "&" as the underlined access key, as QLabel does.
    const int mnemonic = buddy() != nullptr ? int(Qt::TextShowMnemonic) : 0;
    style()->drawItemText(&painter, TextRoom(), int(QStyle::visualAlignment(layoutDirection(), alignment())) | mnemonic,
                          palette(), isEnabled(), text(), foregroundRole());
}

}  // namespace kyt
