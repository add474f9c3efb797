// Host/output/Page.cpp
//
// A page of draw commands as devices receive it and the page cache keeps it.
#include "Host/output/Page.h"

#include "Host/core/Exception.h"

#include <utility>

using namespace ppPageEnums;

TppPage::TppPage() = default;
TppPage::~TppPage() = default;

void TppPage::SetPaperSize(int widthMMThou, int heightMMThou)
{
    FPaperWidth = widthMMThou;
    FPaperHeight = heightMMThou;
}

QPageLayout TppPage::PageLayout() const
{
    // Anything larger is no paper but a damaged or hostile page description.
    constexpr int maxPaperMMThou = 5'000'000;
    if (FPaperWidth <= 0 || FPaperHeight <= 0 || FPaperWidth > maxPaperMMThou
        || FPaperHeight > maxPaperMMThou)
        throw Exception(QStringLiteral("Page %1 has no usable paper size (%2 x %3 thousandths of a mm)")
                            .arg(FAbsolutePageNo)
                            .arg(FPaperWidth)
                            .arg(FPaperHeight));
    const QPageSize paper(QSizeF(FPaperWidth / 1000.0, FPaperHeight / 1000.0), QPageSize::Millimeter,
                          QString(), QPageSize::FuzzyMatch);
    return QPageLayout(paper, FOrientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
}

void TppPage::SetMargins(int leftMMThou, int topMMThou, int rightMMThou, int bottomMMThou)
{
    FMarginLeft = leftMMThou;
    FMarginTop = topMMThou;
    FMarginRight = rightMMThou;
    FMarginBottom = bottomMMThou;
}

TppDrawCommand *TppPage::AddDrawCommand(TppDrawCommand *command)
{
    if (!command)
        return nullptr;
    command->setParent(nullptr); // the page alone decides when it is freed
    FDrawCommands.emplace_back(command);
    return command;
}

void TppPage::ClearDrawCommands()
{
    FDrawCommands.clear();
}

std::vector<std::unique_ptr<TppDrawCommand>> TppPage::TakeDrawCommands()
{
    return std::exchange(FDrawCommands, {});
}

void TppPage::Assign(const TppPage &source)
{
    if (&source == this)
        return;
    // Copies are made before anything changes, so a failed copy leaves this page as it was.
    std::vector<std::unique_ptr<TppDrawCommand>> copies;
    copies.reserve(source.FDrawCommands.size());
    for (const auto &command : source.FDrawCommands)
        copies.emplace_back(command->Clone());

    FPageNo = source.FPageNo;
    FAbsolutePageNo = source.FAbsolutePageNo;
    FDocumentNo = source.FDocumentNo;
    FDocumentName = source.FDocumentName;
    FPaperWidth = source.FPaperWidth;
    FPaperHeight = source.FPaperHeight;
    FOrientation = source.FOrientation;
    FMarginLeft = source.FMarginLeft;
    FMarginTop = source.FMarginTop;
    FMarginRight = source.FMarginRight;
    FMarginBottom = source.FMarginBottom;
    FCountingOnly = source.FCountingOnly;
    FOutlineEntries = source.FOutlineEntries;
    FDrawCommands = std::move(copies);
}
