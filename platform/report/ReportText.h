#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include "platform/report/FittedText.h"

// How report texts are measured and broken into lines. Every length is in twips: a font is measured at a pixel size
// of twenty times its point size, so that the same numbers hold on the screen, a printer and a PDF file.
namespace kyt::platform::ReportText {

// The font sized in twips, as layout measures it and the painter draws it.
QFont TwipsFont(const QFont& pointFont);
// The height of one line of the font.
double LineHeight(const QFont& pointFont);
double TextWidth(const QFont& pointFont, const QString& text);
// The text broken at its line breaks and wherever a line would be wider than the width (between words where it
// can); an empty text is one empty line.
QStringList WrapLines(const QString& text, const QFont& pointFont, double width);
// The font, made smaller where the text would otherwise be cut or a word broken: until every word fits the width
// and, where a height is given, the whole text fits the lines it holds (as FitLines counts them). Never below three
// fifths of its size: a text that would need more keeps the font as it was.
QFont FittingFont(const QString& text, const QFont& pointFont, double width, double height = 0.0);
// The lines that fit in the width and height (at least one): what does not fit is cut, and the last line shown
// ends in "…" when anything was cut.
QStringList FitLines(const QString& text, const QFont& pointFont, double width, double height);
// The text set in its box at the font FittingFont gives: wrapped whole where the box grows, else as FitLines fits
// it. A text and font set in a box of that size lately is not measured again.
FittedText Fit(const QString& text, const QFont& pointFont, double width, double height, bool grows);

}  // namespace kyt::platform::ReportText
