#pragma once

#include <memory>
#include <tuple>

#include "kytdb/core/KytTime.h"
#include "kytdb/core/TimeOnOff.h"

namespace kyttest {

using Hmd = std::tuple<int, int, int>;  // hours, minutes, day

inline Hmd Of(const std::shared_ptr<kytdb::KytTime>& time) { return {time->Hours(), time->Minutes(), time->Day()}; }

inline kytdb::TimeOnOff Pair(int16_t on, int16_t off) {
    kytdb::TimeOnOff pair;
    pair.setTimeOn(on);
    pair.setTimeOff(off);
    return pair;
}

}  // namespace kyttest
