#pragma once

#include <QComboBox>
#include <QFont>

namespace kyt {

// A drop-down list that never cuts the entry it shows: one wider than the list's text field at its font is drawn
// just narrow enough to fit (the same face and size, condensed). The open list shows its entries as they are.
class FittingComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit FittingComboBox(QWidget* parent = nullptr);

    // The font the shown entry is drawn with: the list's own, or that condensed to fit.
    QFont TextFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kyt
