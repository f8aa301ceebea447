#pragma once

#include <QString>

// The rules every name chosen to save a file to follows, whichever dialog chose it: a name typed without a suffix
// gets its filter's (as QFileDialog::setDefaultSuffix gives it), so that "day-record" is written as "day-record.pdf",
// which a viewer offers to open; and a file that the suffix names is replaced only when the user says so.
namespace kyt::SaveFileName {

// The suffix, without its dot, of the first pattern of the first filter in Qt's "PDF files (*.pdf);;All (*)" form:
// "pdf"; the empty text where that pattern names no one suffix ("*", "*.60?").
QString DefaultSuffixOf(const QString& filter);

// The path with "." and the suffix added where its file name holds no dot, as QFileDialog adds its default suffix;
// as it is otherwise, and where it names no file (empty, a folder, a path ending in "/") or the suffix is empty.
QString WithSuffix(const QString& path, const QString& suffix);

// True when nothing is at the path yet, or a folder is (the write fails and tells so), or the user answers Yes to
// "'<file>' already exists. Replace it?" (No is the default), asked through the prompt service with the title.
bool MayReplace(const QString& path, const QString& title);

}  // namespace kyt::SaveFileName
