#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/report/ReportTypes.h"

namespace kyt::platform {

// One thing printed on a laid-out page, in twips from the top left corner of the sheet.
struct ReportItem {
    enum class Kind : int { Text = 0, Line = 1, Box = 2, Fill = 3 };

    Kind kind = Kind::Text;
    // The control that printed it; empty for a section's background.
    QString name;
    // A line runs from the top left to the bottom right corner.
    QRectF rect;
    // The text as printed, one entry per line.
    QStringList lines;
    // In points, as the control gave it.
    QFont font;
    double lineHeight = 0.0;
    QColor foreColor;
    // Invalid: transparent.
    QColor backColor;
    ReportAlignment alignment = ReportAlignment::Left;
    int lineWidth = 0;

    QString Text() const { return lines.join(u'\n'); }
};

// One laid-out page, numbered from 1.
struct ReportPage {
    int number = 0;
    std::vector<ReportItem> items;
};

}  // namespace kyt::platform
