#pragma once

#include <QList>
#include <optional>

class QWidget;

namespace kyt {

// The option rows of the duty times pane, in their fixed order, each a list of controls with the row's first
// control first. Arrange stacks the rows that hold a visible control from the top of the first row, 420 twips
// apart, and makes the pane and its frame just tall enough for them.
class DutyOptionRows {
public:
    static constexpr int kRowStep = 420;
    // A label sits this much lower than the other controls of its row.
    static constexpr int kLabelDrop = 60;
    static constexpr int kCheckBoxGap = 60;

    void AddRow(const QList<QWidget*>& controls) { m_rows.append(controls); }

    // Places the rows from the visibility of their controls (each control's own flag, not whether the pane shows).
    // The first call keeps the pane's margin below its frame and the first row's top; later calls start there.
    void Arrange(QWidget& pane, QWidget& frame);

private:
    struct Memory {
        int heightMargin = 0;
        int firstRowTop = 0;
    };

    QList<QList<QWidget*>> m_rows;
    std::optional<Memory> m_memory;
};

}  // namespace kyt
