// bench/StartupBench.cpp
//
// What a print pays once, before its first record: the first text measured in a font. The text
// services keep what they derive from a font per thread, so each measurement runs in a thread of its
// own, as the first one of a program does. Measured with the font probe's answer found in the cache
// folder (every run after the first on a machine) and with an empty cache folder (the first run).
#include "Host/model/Graphics.h"
#include "Host/text/PlainText.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <thread>

namespace {

void measureFirstText(const TFont &font)
{
    std::thread thread([&font] {
        benchmark::DoNotOptimize(TppPlainText::TextWidthMMThou(QStringLiteral("Vandrel"), font));
    });
    thread.join();
}

// Points the user's cache folder somewhere else while it lives.
class CacheHome
{
public:
    CacheHome() : FSaved(qgetenv("XDG_CACHE_HOME"))
    {
        qputenv("XDG_CACHE_HOME", FFolder.path().toLocal8Bit());
    }
    ~CacheHome() { qputenv("XDG_CACHE_HOME", FSaved); }
    void empty() const
    {
        QDir(FFolder.path()).removeRecursively();
        QDir().mkpath(FFolder.path());
    }

private:
    QTemporaryDir FFolder;
    QByteArray FSaved;
};

void FirstTextOfAFont(benchmark::State &state)
{
    const bool cached = state.range(0) != 0;
    const CacheHome cacheHome;
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(9);
    measureFirstText(font); // the cache holds the answer from here on
    for (auto _ : state) {
        if (!cached) {
            state.PauseTiming();
            cacheHome.empty();
            state.ResumeTiming();
        }
        measureFirstText(font);
    }
}
BENCHMARK(FirstTextOfAFont)->ArgName("cached")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
