// bench/BenchMain.cpp — the main of every benchmark program: a GUI application (fonts need one; a
// widgets one for the programs that measure windows), the host started, and the component set where
// the program links it.
#include "Host/report/HostUnits.h"

#include <QGuiApplication>
#ifdef VANDREL_BENCH_WIDGETS
#include <QApplication>
#endif

#include <benchmark/benchmark.h>

#ifdef VANDREL_BENCH_COMPONENT_SET
#include "Host/script/ScriptLanguage.h"
#include "Source/VandrelRT.h"
#endif

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef VANDREL_BENCH_WIDGETS
    QApplication application(argc, argv);
#else
    QGuiApplication application(argc, argv);
#endif
    ppHostStartUnits();
#ifdef VANDREL_BENCH_COMPONENT_SET
    VandrelRTStartUnits();
    raStartScripting();
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#ifdef VANDREL_BENCH_COMPONENT_SET
    raEndScripting();
    VandrelRTEndUnits();
#endif
    ppHostEndUnits();
    return 0;
}
