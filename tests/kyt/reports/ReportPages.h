#pragma once

#include <QLocale>
#include <QStringList>
#include <vector>

#include "kytdb/core/OleDate.h"
#include "platform/report/ReportPage.h"

namespace kyttest {

// The texts the controls of that name printed, page after page.
inline QStringList Printed(const std::vector<kyt::platform::ReportPage>& pages, const QString& name) {
    QStringList texts;
    for (const auto& page : pages) {
        for (const auto& item : page.items) {
            if (item.name == name) texts.append(item.Text());
        }
    }
    return texts;
}

// The same, one page only.
inline QStringList PrintedOn(const kyt::platform::ReportPage& page, const QString& name) {
    return Printed(std::vector<kyt::platform::ReportPage>{page}, name);
}

inline QString LongDate(double date) {
    return QLocale().toString(kytdb::OleDate::ToDate(date), QLocale::LongFormat);
}

}  // namespace kyttest
