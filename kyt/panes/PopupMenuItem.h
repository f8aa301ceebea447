#pragma once

#include <QString>

namespace kyt {

// One entry of a pop-up menu that a pane fills at run time; plain values, no behaviour.
class PopupMenuItem {
public:
    QString Caption;
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
    QString Tag;
};

}  // namespace kyt
