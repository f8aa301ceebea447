#pragma once

#include <QString>
#include <functional>

// Programs that share a data folder keep off each other's files by lock files (a crew member's, the folder's), which
// the layers above this one know. A program that holds no lock where it writes only views: every write of the
// library asks the rule those layers install here before it touches a file, and is refused with the rule's reason.
namespace kytdb::WriteGate {

// Why this program may not write the file at `path` now, or the empty text when it may.
using Rule = std::function<QString(const QString& path)>;

// Puts the rule in force for the whole process; none at first (every write may go ahead).
void Install(Rule rule);

// The installed rule's answer for the path.
QString Refusal(const QString& path);

}  // namespace kytdb::WriteGate
