#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace kytdb {

class Pilot;

// The crew views (Pilot) sit above the settings, yet a crew group lists its members as views and settings are
// copied to the crew members a caller names by their views: the root object hands down how to make one and how to
// read its name.
namespace CrewViews {

using Maker = std::function<std::shared_ptr<Pilot>(const QString& name)>;
using Namer = std::function<QString(const Pilot& pilot)>;

// Installs the maker and returns the one it replaces.
Maker Install(Maker maker);
bool Installed();
// A new view of a crew member of the table; "Object is Nothing" when no maker is installed.
std::shared_ptr<Pilot> Make(const QString& name);

// Installs how a view gives its name and returns the one it replaces.
Namer InstallNamer(Namer namer);
// The crew member's name as the view holds it; "Object is Nothing" when no namer is installed.
QString NameOf(const Pilot& pilot);

}  // namespace CrewViews
}  // namespace kytdb
