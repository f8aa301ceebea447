#pragma once

#include <cstdint>

namespace kytdb {

// The regulation a crew member works under; each value selects one rule set.
enum CAOSetupEnum : int32_t {
    dbCAO481Appendix5 = 5,
    dbCAO481Appendix4 = 6,
    dbCAO481Appendix4A = 7,
    dbCAO481Appendix4B = 8,
    dbCAO481Appendix6 = 9,
    dbGenericRegulation = 10,
    dbCAO481Appendix5A = 11,
    dbCAO481Appendix1 = 12,
};

}  // namespace kytdb
