/*
 * Starts a control from its kind, name and rectangle, with 9 point Arial as its font.
 */
#include "platform/report/ReportControl.h"

namespace kyt::platform {

ReportControl::ReportControl(ReportControlKind kind, const QString& name, const QRect& twips)
    : m_kind(kind), m_name(name), m_rect(twips), m_font(QStringLiteral("Arial"), 9) {}

}  // namespace kyt::platform
