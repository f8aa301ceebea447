#pragma once

#include <QString>

class QWidget;

// Hands a document named by a crew notice to the desktop's program for it. The link is free text in a shared file
// and an overdue notice makes every addressee open it, so only an existing regular file whose extension names a
// document is handed on, to be opened, never run.
namespace kyt::DocumentOpener {

// True when the document was handed to its program; otherwise the user was told why (critical icon) and false.
bool OpenDocument(QWidget* owner, const QString& path);

// Whether the extension (without the dot, any letter case) names a kind of document the program opens.
bool IsDocumentExtension(const QString& extension);

}  // namespace kyt::DocumentOpener
