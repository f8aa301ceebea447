#pragma once

#include <QIcon>
#include <QString>

// What the notification windows share in how they show a notice: the warning and tick pictures of their lists and
// the dates in the forms they are read in.
namespace kyt::NotificationLook {

QIcon WarningImage();
QIcon TickImage();
// "d MMM yyyy" (5 Mar 2024); an empty text for the zero date.
QString ListDate(double oleDate);
// The locale's long date; an empty text for the zero date.
QString LongDate(double oleDate);

}  // namespace kyt::NotificationLook
