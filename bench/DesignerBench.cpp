// bench/DesignerBench.cpp
//
// Opening a 500-component report template in the designer: reading it, laying out the surface and
// painting it once, as the user waits for the first picture; and one edit of that report (a component
// moved), recorded as an undo step with every component it touched told of the change.
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignSurface.h"
#include "Host/designer/DesignerWindow.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace ppGraphicsEnums;

namespace {

// A report of 500 components: labels and data texts in rows over a title, header, detail and footer.
QString writeReportOf500(const QTemporaryDir &dir)
{
    TppReport report;
    report.SetName(QStringLiteral("Report500"));
    const QList<TppBand *> bands = {new TppTitleBand(&report), new TppHeaderBand(&report),
                                    new TppDetailBand(&report), new TppFooterBand(&report)};
    const char *names[] = {"Title", "Header", "Detail", "Footer"};
    for (int b = 0; b < bands.size(); ++b) {
        bands[b]->SetName(QLatin1String(names[b]));
        bands[b]->SetHeight(60000);
    }
    for (int i = 0; i < 500; ++i) {
        TppBand *band = bands.at(i % bands.size());
        TppCustomText *text = i % 2 ? static_cast<TppCustomText *>(new TppDBText(band)) : new TppLabel(band);
        text->SetName(QStringLiteral("Text%1").arg(i));
        const int slot = i / static_cast<int>(bands.size());
        text->SetBoundsMMThou(25000 * (slot % 7), 5000 * (slot / 7 % 12), 24000, 4500);
        if (auto *label = qobject_cast<TppLabel *>(text))
            label->SetCaption(QStringLiteral("Invoice line %1").arg(i));
        else
            qobject_cast<TppDBText *>(text)->SetDataField(QStringLiteral("Amount%1").arg(i));
        text->Font()->SetStyle(i % 3 == 0 ? TFontStyles(fsBold) : TFontStyles());
    }
    const QString path = dir.filePath(QStringLiteral("report500.rtm"));
    ppSaveComponentToFile(&report, path);
    return path;
}

void BM_OpenReportOf500InDesigner(benchmark::State &state)
{
    const QTemporaryDir dir;
    const QString path = writeReportOf500(dir);
    TppDesignerWindow window;
    for (auto _ : state) {
        window.Document()->Open(path);
        const QPixmap painted = window.Surface()->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}
BENCHMARK(BM_OpenReportOf500InDesigner)->Unit(benchmark::kMillisecond);

void BM_MoveAComponentOf500InDesigner(benchmark::State &state)
{
    const QTemporaryDir dir;
    const QString path = writeReportOf500(dir);
    TppDesignerWindow window;
    window.Document()->Open(path);
    auto *text = window.Document()->Report()->findChild<TppComponent *>(QStringLiteral("Text7"));
    int step = 0;
    for (auto _ : state) {
        window.Document()->Change(QStringLiteral("Move"), [&] { text->SetLeft(1000 * (++step % 50)); });
    }
}
BENCHMARK(BM_MoveAComponentOf500InDesigner)->Unit(benchmark::kMillisecond);

} // namespace
