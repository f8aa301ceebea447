#pragma once

#include <QString>
#include <memory>

namespace kytdb {

// Holds a folder's shared files (the notice files) for one change of them, from the construction to the end of the
// object, so that no other program's change comes between the read and the write. How the hold is taken belongs
// to the layer that shares the folder between programs, which installs it here; a refusal to take it raises.
class SharedFilesHold {
public:
    using Take = std::shared_ptr<void> (*)(const QString& folder);
    static void Install(Take take);

    explicit SharedFilesHold(const QString& folder);

private:
    std::shared_ptr<void> m_held;
};

}  // namespace kytdb
