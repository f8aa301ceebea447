#pragma once

#include <QWidget>

#include "kyt/toolkit/ControlAnchor.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace kytdb {
class PilotBaseLocation;
}

namespace kyt {

// The crew member's base as its hosts edit it: a town picked from the built-in list, which fills in the town's
// coordinates, or any name typed with the coordinates typed beside it. The control shows no messages: its hosts
// ask PositionIsSet and PositionIsValid before they store.
//
// Coordinates are written, checked and read in the user's number format alone, so that what the boxes show is
// what is stored, whatever the decimal separator.
class BaseLocation : public QWidget {
    Q_OBJECT
public:
    explicit BaseLocation(QWidget* parent = nullptr);

    // Either coordinate box holds more than blanks.
    bool PositionIsSet() const;
    // No position at all, or both boxes read as numbers within -90 to 90 (latitude) and -180 to 180 (longitude).
    bool PositionIsValid() const;
    void Display(const kytdb::PilotBaseLocation& objBaseLocation);
    // Writes the entry as it stands; a box that holds no number writes 0. Saving is the host's.
    void Store(kytdb::PilotBaseLocation& objBaseLocation) const;

    QComboBox* cmbBaseLocation = nullptr;
    QLabel* lblLatitude = nullptr;
    QLineEdit* txtLatitude = nullptr;
    QLabel* lblLongitude = nullptr;
    QLineEdit* txtLongitude = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TownPicked(int position);
    void SetCoordinates(double latitude, double longitude);
    void ClearCoordinates();

    ControlAnchor m_anchor;
};

}  // namespace kyt
