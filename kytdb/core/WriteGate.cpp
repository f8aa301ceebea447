#include "kytdb/core/WriteGate.h"

#include <utility>

namespace kytdb::WriteGate {
namespace {

Rule& Installed() {
    static Rule rule;
    return rule;
}

}  // namespace

void Install(Rule rule) {
    Installed() = std::move(rule);
}

QString Refusal(const QString& path) {
    const Rule& rule = Installed();
    return rule ? rule(path) : QString();
}

}  // namespace kytdb::WriteGate
