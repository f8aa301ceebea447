#include "kyt/panes/standin/EmptyFrame.h"

#include <QGroupBox>

#include "kyt/panes/DayPane.h"
#include "kyt/toolkit/Twips.h"

namespace kyt::EmptyFrame {

void Build(DayPane& pane, const QString& objectName, const QString& title, int32_t widthTwips, int32_t heightTwips) {
    pane.setObjectName(objectName);
    Twips::SetGeometry(pane, {0, 0, widthTwips, heightTwips});
    auto* frame = new QGroupBox(title, &pane);
    frame->setObjectName(QStringLiteral("fraMain"));
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    // The frame stops a few twips short of the pane's edges, as the finished panes' frames do.
    Twips::SetGeometry(*frame, {0, 0, widthTwips - 15, heightTwips - 30});
}

}  // namespace kyt::EmptyFrame
