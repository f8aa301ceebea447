#pragma once

#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "kytdb/core/OleDate.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPage.h"
#include "tests/platform/report/ReportTestSupport.h"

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

// The pages of the report exported to PDF as pdftotext reads them, the words of each joined by single blanks;
// none without the tool.
inline QStringList PdfPages(kyt::platform::Report& report) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    if (!report.ExportPdf(path)) return {};
    QStringList pages = PdfText(path).split(u'\f', Qt::SkipEmptyParts);
    for (QString& page : pages) page = page.simplified();
    pages.removeAll(QString());
    return pages;
}

inline QString LongDate(double date) {
    return QLocale().toString(kytdb::OleDate::ToDate(date), QLocale::LongFormat);
}

}  // namespace kyttest
