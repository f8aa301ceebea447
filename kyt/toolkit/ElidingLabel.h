#pragma once

#include <QLabel>
#include <QStringList>

namespace kyt {

// A one-line label that asks for no more room than a few characters, so that a status bar's long text never widens
// its window past the screen. Where its text is wider than the room the layout gives it, a plain text is drawn cut
// in its middle with "…", so that how it begins and ends still shows; a list of names (SetList) is cut at whole
// names instead, as many as fit, and "and 34 more" ("Damaged, restore from a backup: Ann, Bob and 34 more"), or
// tells only how many there are ("Damaged: 36 crew members").
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    // The head and the names, apart by commas; the text is all of them. Where not even one name fits, the counted
    // text says how many there are ("Damaged: %1 crew members").
    void SetList(const QString& head, const QStringList& names, const QString& counted);
    // What the label draws in the room it has now.
    QString ShownText() const;

    QSize minimumSizeHint() const override;
    // Of a list, what its first name and how many more take: a layout gives that room where it has it.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FittedList(int room) const;

    QString m_head;
    QStringList m_names;
    QString m_counted;
};

}  // namespace kyt
