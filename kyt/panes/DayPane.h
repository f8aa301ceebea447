#pragma once

#include <QWidget>
#include <memory>

#include "kyt/panes/IUserControl.h"

namespace kytdb {
class ICAORegulation;
class Pilot;
class PilotDay;
class PilotHours;
class PilotSettings;
class PilotTotals;
}  // namespace kytdb

namespace kyt {

// One pane of the "Day Hours" tab: a widget that the layout places through IUserControl and that the day-entry
// controller drives through its pane interface (IDutyTimesPane, ...). The controller calls the members in a fixed
// order and each runs to its end; the panes' events are Qt signals in direct connection, so a pane that raises
// one goes on only after every follower has finished.
class DayPane : public QWidget, public IUserControl {
    Q_OBJECT
public:
    explicit DayPane(QWidget* parent = nullptr);
    ~DayPane() override;

    // The pane's own placement in the tab, in twips.
    float Width() const override;
    float Height() const override;
    void setLeft(float twips) override;
    void setTop(float twips) override;
    // Every pane takes part in the layout unless it says otherwise.
    bool IsVisible() const override { return true; }

    // True when the user changed an input since the last Display; what Display itself changes never counts.
    virtual bool Edited() const = 0;
};

}  // namespace kyt
