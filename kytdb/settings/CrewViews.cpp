#include "kytdb/settings/CrewViews.h"

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb::CrewViews {
namespace {

Maker& InstalledMaker() {
    static Maker maker;
    return maker;
}

Namer& InstalledNamer() {
    static Namer namer;
    return namer;
}

}  // namespace

Maker Install(Maker maker) {
    Maker previous = std::move(InstalledMaker());
    InstalledMaker() = std::move(maker);
    return previous;
}

bool Installed() {
    return InstalledMaker() && InstalledNamer();
}

std::shared_ptr<Pilot> Make(const QString& name) {
    if (!InstalledMaker()) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing, QStringLiteral("crew views"));
    return InstalledMaker()(name);
}

Namer InstallNamer(Namer namer) {
    Namer previous = std::move(InstalledNamer());
    InstalledNamer() = std::move(namer);
    return previous;
}

QString NameOf(const Pilot& pilot) {
    if (!InstalledNamer()) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing, QStringLiteral("crew names"));
    return InstalledNamer()(pilot);
}

}  // namespace kytdb::CrewViews
