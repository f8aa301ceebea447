#pragma once

#include <QPainter>

#include "platform/report/TextPrinter.h"

class QPagedPaintDevice;

namespace kyt::platform {

// A text printer on a paged device (a QPrinter or a PDF writer), which must outlive it. The device is begun at the
// first output.
class PainterTextPrinter : public TextPrinter {
public:
    explicit PainterTextPrinter(QPagedPaintDevice& device);
    ~PainterTextPrinter() override;

    int CurrentX() const override { return m_x; }
    void SetCurrentX(int twips) override { m_x = twips; }
    int CurrentY() const override { return m_y; }
    void SetCurrentY(int twips) override { m_y = twips; }
    QFont Font() const override { return m_font; }
    void SetFont(const QFont& font) override { m_font = font; }
    bool Underline() const override { return m_font.underline(); }
    void SetUnderline(bool underline) override { m_font.setUnderline(underline); }
    void Print(const QString& text, bool endLine) override;
    void NewPage() override;
    void PaintPicture(const QImage& picture, const QRect& twips) override;
    QString EndDoc() override;

private:
    bool Begin();
    // The printable area's height in twips.
    int PageHeight() const;

    QPagedPaintDevice& m_device;
    QPainter m_painter;
    QFont m_font;
    QString m_error;
    int m_x = 0;
    int m_y = 0;
};

}  // namespace kyt::platform
