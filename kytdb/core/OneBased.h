#pragma once

#include <cstddef>
#include <iterator>

#include "kytdb/core/ErrorDescriptions.h"

// Totals, titles, slots and duty units are numbered from 1 but kept in arrays from 0; every such member reaches its
// array through here, so all of them refuse a wrong index alike.
namespace kytdb::OneBased {

// Element `index` (1 to the array's size) of the array; any other index raises "Subscript out of range".
template <class Array>
auto& At(Array& values, int index) {
    if (index < 1 || index > static_cast<int>(std::size(values))) ErrorDescriptions::RaiseSubscriptOutOfRange();
    return values[static_cast<size_t>(index - 1)];
}

}  // namespace kytdb::OneBased
