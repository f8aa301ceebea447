#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

namespace kyt::platform {

// Text written straight onto the printer line by line, for printouts that need no report layout: a current
// position in twips from the top left corner of the printable area, a font, text printed with or without ending
// the line, a new page when a line no longer fits, pictures, and the end of the document.
class TextPrinter {
public:
    virtual ~TextPrinter() = default;

    virtual int CurrentX() const = 0;
    virtual void SetCurrentX(int twips) = 0;
    virtual int CurrentY() const = 0;
    virtual void SetCurrentY(int twips) = 0;
    // Sizes in points.
    virtual QFont Font() const = 0;
    virtual void SetFont(const QFont& font) = 0;
    virtual bool Underline() const = 0;
    virtual void SetUnderline(bool underline) = 0;
    // Prints at the current position and moves it past the text; ending the line moves it to the start of the
    // next line.
    virtual void Print(const QString& text, bool endLine) = 0;
    virtual void NewPage() = 0;
    virtual void PaintPicture(const QImage& picture, const QRect& twips) = 0;
    // Sends the document to the printer; empty when all went well, else what went wrong.
    virtual QString EndDoc() = 0;
};

}  // namespace kyt::platform
