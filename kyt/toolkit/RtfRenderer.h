#pragma once

#include <QString>

class QTextDocument;

// Shows the rich text that MarkdownToRTF gives (Qt reads no rich-text format of this kind): groups, bold and
// italic ("\b", "\i", with "0" to turn them off), paragraphs ("\par"), left indents in twips ("\li", "\pard"),
// the escaped characters "\\", "\{", "\}" and "\'hh". Other control words are skipped, and line-break characters
// in the text are not breaks, as in any reader of the format.
namespace kyt::RtfRenderer {

// Replaces the document's content; the text takes the document's default font.
void Render(const QString& rtf, QTextDocument* document);

}  // namespace kyt::RtfRenderer
