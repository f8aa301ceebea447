#pragma once

#include <QString>

// Turns the explanation texts of the rule sets, marked up with a small part of Markdown ("**" bold, "_" italic,
// lines indented by two or four spaces), into one rich-text group without a document header.
namespace kyt::MarkdownToRTF {

// Lines are separated by CR LF. Backslashes and braces come out as typed, as do marks that do not pair and the
// marks of a text made literal by EscapeText.
QString Convert(const QString& strText);

// A text typed by the user (a base's name, say), marked so that its "*" and "_" come out of Convert as written
// instead of as formatting. Only Convert reads the marks.
QString EscapeText(const QString& text);

}  // namespace kyt::MarkdownToRTF
