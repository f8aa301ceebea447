#include "kyt/app/DocumentOpener.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include "kyt/app/Misc.h"
#include "kyt/toolkit/PromptService.h"

namespace kyt::DocumentOpener {
namespace {

// Documents only: nothing a desktop would run rather than show.
const QStringList kDocumentExtensions = {QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("rtf"),
                                         QStringLiteral("odt"), QStringLiteral("txt"),  QStringLiteral("pdf"),
                                         QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("ods"),
                                         QStringLiteral("ppt"), QStringLiteral("pptx"), QStringLiteral("odp"),
                                         QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("png"),
                                         QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                                         QStringLiteral("bmp"), QStringLiteral("tif"),  QStringLiteral("tiff")};

bool Refuse(const QString& text) {
    Prompts().MsgBox(text, kytCritical);
    return false;
}

// What the user is told when the desktop has no program for the document.
QString NoApplicationText(const QString& path) {
    const QString extension = Misc::GetFileExtension(path).toLower();
    if (extension == QStringLiteral("doc") || extension == QStringLiteral("docx")) {
        return QStringLiteral("A Microsoft Word or compatible viewer must be installed to view the Word document '") +
               path + QStringLiteral("'.");
    }
    if (extension == QStringLiteral("pdf")) {
        return QStringLiteral("Adobe Acrobat or PDF reader must be installed to view the document '") + path +
               QStringLiteral("'. The reader can be downloaded from 'https://get.adobe.com/reader/'.");
    }
    return QStringLiteral("There is no associated application for viewing the document '") + path +
           QStringLiteral("'. Please ensure the appropriate application is installed and then try again.");
}

}  // namespace

bool IsDocumentExtension(const QString& extension) {
    return kDocumentExtensions.contains(extension.toLower());
}

bool OpenDocument(QWidget*, const QString& path) {
    // A link that points through a symbolic link is judged by what it reaches.
    const QFileInfo file(QFileInfo(path).canonicalFilePath());
    if (!QFileInfo::exists(path) || !file.isFile()) {
        return Refuse(QStringLiteral("The file '") + path + QStringLiteral("' could not be found."));
    }
    if (!file.isReadable()) {
        return Refuse(QStringLiteral("You do not have permission to access the file '") + path +
                      QStringLiteral("'. Please contact your network administrator to ensure you have appropriate "
                                     "permissions."));
    }
    // A kind that is not a document is told as one without a program for it: it is never run.
    if (!IsDocumentExtension(file.suffix())) return Refuse(NoApplicationText(path));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = Prompts().OpenDocument(QUrl::fromLocalFile(file.absoluteFilePath()));
    QGuiApplication::restoreOverrideCursor();
    return opened ? true : Refuse(NoApplicationText(path));
}

}  // namespace kyt::DocumentOpener
