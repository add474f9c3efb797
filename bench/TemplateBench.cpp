// bench/TemplateBench.cpp
//
// Template write and read of a 500-component report-sized tree.
#include "Host/model/ClassRegistry.h"
#include "Host/model/Graphics.h"
#include "Host/template/Template.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace ppGraphicsEnums;

namespace {

// Shaped like a printable component: a caption, a position, a font and a reference.
class TBenchLabel : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(int Left MEMBER FLeft)
    Q_PROPERTY(int Top MEMBER FTop)
    Q_PROPERTY(int Width MEMBER FWidth)
    Q_PROPERTY(int Height MEMBER FHeight)
    Q_PROPERTY(bool Transparent MEMBER FTransparent)
    Q_PROPERTY(QString DisplayFormat MEMBER FDisplayFormat)
    Q_PROPERTY(TFont *Font READ Font)
    Q_PROPERTY(TBenchLabel *ShiftRelativeTo MEMBER FShiftRelativeTo)

public:
    explicit TBenchLabel(TComponent *owner = nullptr) : TComponent(owner), FFont(new TFont(this)) { }
    TFont *Font() const { return FFont; }

    QString FCaption;
    int FLeft = 0, FTop = 0, FWidth = 25400, FHeight = 4233;
    bool FTransparent = false;
    QString FDisplayFormat;
    TFont *FFont;
    TBenchLabel *FShiftRelativeTo = nullptr;
};

// Builds the root plus 499 labels, 500 components in all, which is the 500 that both benchmarks
// count as items per pass. The class is registered first, each time a tree is built.
std::unique_ptr<TComponent> reportOf500()
{
    ppRegisterClass<TBenchLabel>();
    auto root = std::make_unique<TBenchLabel>();
    root->SetName(QStringLiteral("Report"));
    TBenchLabel *previous = nullptr;
    for (int i = 0; i < 499; ++i) {
        auto *label = new TBenchLabel(root.get());
        label->SetName(QStringLiteral("Label%1").arg(i));
        label->FCaption = QStringLiteral("Invoice line %1 {Orders.Amount:#,0.00}").arg(i);
        // Seven labels to a row: label 9 gets Left 1000 × 2 = 2000 and Top 5000 × 1 = 5000.
        label->FLeft = 1000 * (i % 7);
        label->FTop = 5000 * (i / 7);
        label->FTransparent = i % 2 == 0;
        label->FDisplayFormat = QStringLiteral("#,0.00");
        label->FFont->SetStyle(i % 3 == 0 ? TFontStyles(fsBold) : TFontStyles());
        // Each label points at the one made before it, so the template has to record a chain of
        // 498 references; label 0 keeps nullptr.
        label->FShiftRelativeTo = previous;
        previous = label;
    }
    return root;
}

void WriteTemplate(benchmark::State &state)
{
    // The tree is built once, outside the loop, so only the writing is timed.
    const auto root = reportOf500();
    for (auto _ : state)
        benchmark::DoNotOptimize(ppWriteComponent(root.get()));
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(WriteTemplate)->Unit(benchmark::kMillisecond);

void ReadTemplate(benchmark::State &state)
{
    // The text is written once from a temporary tree. Each pass then reads it back and deletes the
    // result at once through the unnamed unique_ptr, so reading and freeing are timed together.
    const QString text = ppWriteComponent(reportOf500().get());
    for (auto _ : state)
        std::unique_ptr<TComponent>(ppReadComponent(text));
    state.SetItemsProcessed(state.iterations() * 500);
    // The UTF-8 size of the template text, for comparing runs.
    state.counters["bytes"] = static_cast<double>(text.toUtf8().size());
}
BENCHMARK(ReadTemplate)->Unit(benchmark::kMillisecond);

} // namespace

#include "TemplateBench.moc"
