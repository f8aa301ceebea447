/*
 * Default answers for a program that shows neither progress nor notices.
 */
#include "platform/report/ReportServices.h"

namespace kyt::platform {

std::unique_ptr<ReportProgress> ReportServices::Progress(QWidget*, const QString&) {
    return nullptr;
}

void ReportServices::ShowNotice(QWidget*, const QString&) {}

}  // namespace kyt::platform
