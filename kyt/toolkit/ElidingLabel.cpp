#include "kyt/toolkit/ElidingLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "kyt/toolkit/ListedMessage.h"

namespace kyt {
namespace {

QString ListText(const QString& head, const QStringList& names, qsizetype shown) {
    return head + ListedMessage::Names(names, shown);
}

}  // namespace

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidingLabel::SetList(const QString& head, const QStringList& names, const QString& counted) {
    m_head = head;
    m_names = names;
    m_counted = counted;
    setText(names.isEmpty() ? QString() : ListText(head, names, names.size()));
}

QSize ElidingLabel::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("Damaged…")), QLabel::minimumSizeHint().height()};
}

QSize ElidingLabel::sizeHint() const {
    const QSize whole = QLabel::sizeHint();
    if (m_names.isEmpty()) return whole;
    const int first = fontMetrics().horizontalAdvance(ListText(m_head, m_names, 1)) + contentsMargins().left() +
                      contentsMargins().right();
    return {std::min(whole.width(), first), whole.height()};
}

// The most names that fit, never a name cut; where not even one does, how many there are, cut in its middle only
// where even that has no room. Each name more makes the text wider, so a halving search finds the most that fit in
// a few measures however many there are.
QString ElidingLabel::FittedList(int room) const {
    const QFontMetrics metrics = fontMetrics();
    const auto fits = [&](qsizetype shown) {
        return metrics.horizontalAdvance(ListText(m_head, m_names, shown)) <= room;
    };
    if (fits(m_names.size())) return ListText(m_head, m_names, m_names.size());
    qsizetype most = 0;
    qsizetype least = m_names.size() - 1;
    while (most < least) {
        const qsizetype middle = (most + least + 1) / 2;
        if (fits(middle)) {
            most = middle;
        } else {
            least = middle - 1;
        }
    }
    if (most > 0) return ListText(m_head, m_names, most);
    return metrics.elidedText(m_counted.arg(m_names.size()), Qt::ElideMiddle, room);
}

QString ElidingLabel::ShownText() const {
    const int room = contentsRect().width();
    if (!m_names.isEmpty()) return FittedList(room);
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, room);
}

void ElidingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(), ShownText(),
                          foregroundRole());
}

}  // namespace kyt
