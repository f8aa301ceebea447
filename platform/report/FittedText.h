#pragma once

#include <QFont>
#include <QStringList>

namespace kyt::platform {

// A text set in its box: the font it prints in (in points), its lines and the height of one line in twips.
struct FittedText {
    QFont font;
    QStringList lines;
    double lineHeight = 0.0;
};

}  // namespace kyt::platform
