/*
 * Turns the report layer's stages and page counts into words for a WorkProgress window, and
 * reports through the return value whether to go on, false once the user has cancelled. The window
 * is either borrowed or owned, and m_progress refers to it in both cases.
 */
#include "kyt/reports/ReportWorkProgress.h"

#include <QLocale>

#include "kyt/toolkit/WorkProgress.h"

namespace kyt {

// The borrowed window must outlive this object, which keeps only a reference to it.
ReportWorkProgress::ReportWorkProgress(WorkProgress& progress, QString subject)
    : m_progress(progress), m_subject(std::move(subject)) {}

// m_own has to stay declared before m_progress: members are initialised in declaration order, and
// the reference is taken from it.
ReportWorkProgress::ReportWorkProgress(const QString& title, QWidget* owner)
    : m_own(std::make_unique<WorkProgress>(title, 1, owner)), m_progress(*m_own) {}

ReportWorkProgress::~ReportWorkProgress() = default;

bool ReportWorkProgress::Reached(Stage stage, int done, int total) {
    // Asked after every record: the words are made only when the window will show them.
    if (!m_progress.LookDue()) return !m_progress.Cancelled();
    return m_progress.Reached(Text(stage, done, total, m_subject), done, total);
}

QString ReportWorkProgress::Text(Stage stage, int done, int total, const QString& subject) {
    const QLocale locale;
    const QString page = QStringLiteral("page %1 of %2").arg(locale.toString(done), locale.toString(total));
    switch (stage) {
        case Stage::LayingOut:
            return subject.isEmpty() ? QStringLiteral("Laying out the report")
                                     : QStringLiteral("Laying out ") + subject;
        case Stage::Printing:
            // Subject and page go in through a single arg call, so a "%2" within the subject is
            // left as it is.
            return subject.isEmpty() ? QStringLiteral("Printing ") + page
                                     : QStringLiteral("Printing %1: %2").arg(subject, page);
        case Stage::ExportingPdf:
            return QStringLiteral("Writing %1 to the PDF file").arg(page);
        case Stage::ExportingHtml:
            return QStringLiteral("Writing %1 to the HTML file").arg(page);
    }
    return QString();
}

}  // namespace kyt
