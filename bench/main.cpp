// Benchmarks of the game. Window benchmarks need a QApplication; it runs offscreen unless a
// display is asked for.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "shell/fonts.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    pekorina::installFontSubstitutions();
    QApplication app(argc, argv);
    // The game's remembered settings of a benchmark run are kept apart from the player's.
    QCoreApplication::setOrganizationName(QStringLiteral("pekorina-bench"));
    QCoreApplication::setApplicationName(QStringLiteral("pekorina-bench"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
