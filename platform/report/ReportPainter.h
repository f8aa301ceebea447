#pragma once

class QPaintDevice;
class QPainter;

namespace kyt::platform {

struct ReportPage;

// Paints laid-out pages on any device: the screen, a printer or a PDF file.
namespace ReportPainter {

// Makes the painter's units twips on the device, the origin at the sheet's top left corner.
void ScaleToTwips(QPainter& painter, const QPaintDevice& device);
// Paints the page on a painter whose units are twips.
void PaintPage(QPainter& painter, const ReportPage& page);

}  // namespace ReportPainter
}  // namespace kyt::platform
