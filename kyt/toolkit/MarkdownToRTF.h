#pragma once

#include <QString>

// Turns the explanation texts of the rule sets, marked up with a small part of Markdown ("**" bold, "_" italic,
// lines indented by two or four spaces), into one rich-text group without a document header.
namespace kyt::MarkdownToRTF {

// Lines are separated by CR LF. Marks that do not pair are left as typed; nothing in the text is escaped.
QString Convert(const QString& strText);

// A text typed by the user, made safe to put into a text that Convert is given: its backslashes and braces, and
// the marks "*" and "_", come out as written instead of as formatting.
QString EscapeText(const QString& text);

}  // namespace kyt::MarkdownToRTF
