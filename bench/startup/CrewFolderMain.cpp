// Writes the generated data folder of N crew members with Y years each, when it is not made yet, and prints where
// it is: the start-up measurement (bench/startup/measure) starts the program on it.
//
//     kyt_crewfolder <crew> <years>
#include <QCoreApplication>
#include <cstdio>

#include "bench/CrewFolderGenerator.h"
#include "kytdb/api/LibraryServices.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool crewRead = false;
    bool yearsRead = false;
    const int crew = arguments.value(1).toInt(&crewRead);
    const int years = arguments.value(2).toInt(&yearsRead);
    if (arguments.size() != 3 || !crewRead || !yearsRead || crew < 1 || years < 1) {
        std::fprintf(stderr, "usage: kyt_crewfolder <crew> <years>\n");
        return 2;
    }
    kytdb::LibraryServices::Install();
    std::printf("%s\n", qPrintable(kytbench::CrewFolderGenerator::Folder(crew, years)));
    return 0;
}
