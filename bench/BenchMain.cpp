#include <benchmark/benchmark.h>
#include <QCoreApplication>

#include "bench/FreshProcess.h"
#include "kytdb/api/LibraryServices.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Benchmarks start from any layer, so the services the root object installs are installed here.
    kytdb::LibraryServices::Install();
    if (kytbench::FreshProcess::RunIfAsked(argc, argv)) return 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
