#pragma once

#include <QString>
#include <cstdint>

namespace kyt {

class DayPane;

// The look of a pane that is not built yet: its frame, titled as the finished pane's frame will be, at the
// finished pane's size (twips), with nothing inside.
namespace EmptyFrame {

void Build(DayPane& pane, const QString& objectName, const QString& title, int32_t widthTwips, int32_t heightTwips);

}  // namespace EmptyFrame
}  // namespace kyt
