#pragma once

#include <QString>

namespace kyt::platform {

// Where a whole zip, written under its temporary name, takes its name: the path (in the temporary zip's folder), and
// whether it replaces what stands there (an earlier zip of the writer's own) or takes the name only while it is free,
// never over a file that another program put there meanwhile.
struct ZipLanding {
    QString path;
    bool replaces = true;
};

}  // namespace kyt::platform
