#pragma once

#include <QString>

// The small value types that the report layer and its reports share. Every length is in twips (1440 to the inch).
namespace kyt::platform {

// What a field of a record set holds.
enum class ReportFieldType : int { Text = 0, Integer = 1, Date = 2 };

// The five sections of a layout, in the order a report prints them.
enum class ReportSectionKind : int { ReportHeader = 0, PageHeader = 1, Detail = 2, PageFooter = 3, ReportFooter = 4 };

// Labels show their caption; text boxes show their bound field, or their caption when they have no field; lines go
// from the top left to the bottom right corner of their rectangle; boxes draw their rectangle.
enum class ReportControlKind : int { Label = 0, TextBox = 1, Line = 2, Box = 3 };

enum class ReportAlignment : int { Left = 0, Center = 1, Right = 2 };

enum class ReportOrientation : int { Portrait = 0, Landscape = 1 };

// What the report was doing when an error happened.
enum class ReportJob : int { Layout = 0, Preview = 1, Print = 2, ExportPdf = 3, ExportHtml = 4 };

// Handed to the handlers of a report's error signal. A handler that shows its own message clears showError, and the
// report then shows none of its own.
struct ReportError {
    ReportJob job = ReportJob::Layout;
    // Which request of that job failed; counts up from 1 over the report's life.
    int cookie = 0;
    QString description;
    bool showError = true;
};

}  // namespace kyt::platform
