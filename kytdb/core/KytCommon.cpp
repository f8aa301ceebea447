#include "kytdb/core/KytCommon.h"

namespace kytdb::KytCommon {

std::shared_ptr<EnumMatrix> GetRegulationChoices() {
    auto choices = std::make_shared<EnumMatrix>();
    choices->Add(dbGenericRegulation, QStringLiteral("(Custom)"));
    choices->AddEnumMatrix(*GetRegulationModules());
    return choices;
}

// Appendix 4A is left out on purpose: it is a placeholder rule set that nobody may choose.
std::shared_ptr<EnumMatrix> GetRegulationModules() {
    auto modules = std::make_shared<EnumMatrix>();
    modules->Add(dbCAO481Appendix1, QStringLiteral("CAO 48.1 Appendix 1"));
    modules->Add(dbCAO481Appendix4, QStringLiteral("CAO 48.1 Appendix 4"));
    modules->Add(dbCAO481Appendix4B, QStringLiteral("CAO 48.1 Appendix 4B"));
    modules->Add(dbCAO481Appendix5, QStringLiteral("CAO 48.1 Appendix 5"));
    modules->Add(dbCAO481Appendix5A, QStringLiteral("CAO 48.1 Appendix 5A"));
    modules->Add(dbCAO481Appendix6, QStringLiteral("CAO 48.1 Appendix 6"));
    return modules;
}

}  // namespace kytdb::KytCommon
