/*
 * Supplies the notice windows with icons from the current Qt style and with date texts, treating
 * the OLE date number 0 as no date.
 */
#include "kyt/notifications/NotificationLook.h"

#include <QApplication>
#include <QLocale>
#include <QStyle>

#include "kytdb/core/OleDate.h"

namespace kyt::NotificationLook {

QIcon WarningImage() {
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
}

QIcon TickImage() {
    return QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
}

QString ListDate(double oleDate) {
    if (oleDate == 0) return QString();
    // Day 45356 reads as 5 Mar 2024, with the month name in the default locale's language.
    return QLocale().toString(kytdb::OleDate::ToDate(oleDate), QStringLiteral("d MMM yyyy"));
}

QString LongDate(double oleDate) {
    if (oleDate == 0) return QString();
    return QLocale().toString(kytdb::OleDate::ToDate(oleDate), QLocale::LongFormat);
}

}  // namespace kyt::NotificationLook
