#pragma once

namespace kyt::platform {

// What long report work tells the user while it runs, and how the user stops it. The work asks after every few
// records or every page, so that the window keeps drawing and a stop is seen at once; once the answer is false the
// work stops before its next step.
class ReportProgress {
public:
    enum class Stage : int { LayingOut = 0, Printing = 1, ExportingPdf = 2, ExportingHtml = 3 };

    virtual ~ReportProgress() = default;

    // How far the stage has come: records laid out of the records, or the page about to go out (from 1) of the
    // pages. False once the user has stopped the work.
    virtual bool Reached(Stage stage, int done, int total) = 0;
};

}  // namespace kyt::platform
