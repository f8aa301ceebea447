#pragma once

namespace kytdb {

// Any hour figure of a day's totals, so that a caller shows completed and remaining hours alike.
class ITotalHours {
public:
    virtual ~ITotalHours() = default;
    virtual float Hours() const { return 0.0f; }
};

}  // namespace kytdb
