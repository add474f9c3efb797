// Host/designer/DesignLayout.cpp
//
// Geometry of the design surface, kept apart from the widget so that painting, hit testing, the
// rulers and the tests all agree on where things are.
#include "Host/designer/DesignLayout.h"

#include "Host/core/Units.h"
#include "Host/report/Band.h"
#include "Host/report/Group.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"

#include <algorithm>
#include <cmath>

using namespace ppUnitEnums;

namespace {

TppDesignLayout::BandArea bandArea(TppBand *band, const QString &kind)
{
    TppDesignLayout::BandArea area;
    area.band = band;
    // A band named after its kind, or not named, shows the kind alone. "Detail" named
    // "DetailBand1" shows "Detail (DetailBand1)".
    area.caption = band->Name().isEmpty() || band->Name() == kind
        ? kind
        : QStringLiteral("%1 (%2)").arg(kind, band->Name());
    return area;
}

QString groupKind(const QString &kind, const TppGroup *group)
{
    // A group with a break name shows it in brackets after the kind; one without shows the kind
    // alone.
    return group->BreakName().isEmpty() ? kind : QStringLiteral("%1 [%2]").arg(kind, group->BreakName());
}

} // namespace

QList<TppDesignLayout::BandArea> ppBandsInPrintOrder(TppReport *report)
{
    QList<TppDesignLayout::BandArea> bands;
    if (!report)
        return bands;
    auto add = [&bands](TppBand *band, const QString &kind) {
        if (band)
            bands.append(bandArea(band, kind));
    };
    // TitleBeforeHeader decides which of title and header comes first.
    if (report->TitleBeforeHeader()) {
        add(report->TitleBand(), QStringLiteral("Title"));
        add(report->HeaderBand(), QStringLiteral("Header"));
    } else {
        add(report->HeaderBand(), QStringLiteral("Header"));
        add(report->TitleBand(), QStringLiteral("Title"));
    }
    const QList<TppGroup *> groups = report->Groups();
    // Group headers follow group order and group footers the reverse, so groups nest around the
    // detail: outer header, inner header, detail, inner footer, outer footer.
    for (TppGroup *group : groups)
        add(group->HeaderBand(), groupKind(QStringLiteral("Group Header"), group));
    add(report->DetailBand(), QStringLiteral("Detail"));
    for (auto group = groups.crbegin(); group != groups.crend(); ++group)
        add((*group)->FooterBand(), groupKind(QStringLiteral("Group Footer"), *group));
    add(report->FooterBand(), QStringLiteral("Footer"));
    add(report->SummaryBand(), QStringLiteral("Summary"));
    return bands;
}

TppDesignLayout::TppDesignLayout(TppReport *report, double zoom) : FZoom(zoom)
{
    if (!report)
        return;
    const TppPrinterSetup *setup = report->PrinterSetup();
    // Every band is as wide as the page's printable width at this zoom.
    const int width = ToPixels(setup->PageWidth() - setup->MarginLeft() - setup->MarginRight());
    int top = 0;
    FBands = ppBandsInPrintOrder(report);
    // Each band stacks a caption bar, its area and a divider, one after another. QRect::bottom()
    // is inclusive, so each next piece starts at bottom() + 1 with no gap or overlap.
    for (BandArea &band : FBands) {
        band.captionBar = QRect(0, top, width, CaptionHeight);
        top = band.captionBar.bottom() + 1;
        band.area = QRect(0, top, width, ToPixels(band.band->Height()));
        top = band.area.bottom() + 1;
        band.divider = QRect(0, top, width, DividerHeight);
        top = band.divider.bottom() + 1;
    }
    // A report without bands still shows a page's width, with room to say how to add one.
    FSize = QSize(std::max(width, 1), FBands.isEmpty() ? EmptyReportHeight : std::max(top, 1));
}

int TppDesignLayout::ToPixels(int mmThou) const
{
    // Converted to screen pixels, scaled by zoom, then rounded to the nearest pixel.
    return static_cast<int>(std::lround(ppFromMMThousandths(mmThou, utScreenPixels) * FZoom));
}

int TppDesignLayout::ToMMThou(int pixels) const
{
    // Not an exact inverse of ToPixels, since ToPixels rounds.
    return ppToMMThousandths(pixels / FZoom, utScreenPixels);
}

const TppDesignLayout::BandArea *TppDesignLayout::BandAt(const QPoint &point) const
{
    // Only band areas are hit; a point on a caption bar or divider gives nullptr here.
    for (const BandArea &band : FBands) {
        if (band.area.contains(point))
            return &band;
    }
    return nullptr;
}

const TppDesignLayout::BandArea *TppDesignLayout::CaptionAt(const QPoint &point) const
{
    for (const BandArea &band : FBands) {
        if (band.captionBar.contains(point))
            return &band;
    }
    return nullptr;
}

const TppDesignLayout::BandArea *TppDesignLayout::DividerAt(const QPoint &point) const
{
    for (const BandArea &band : FBands) {
        if (band.divider.contains(point))
            return &band;
    }
    return nullptr;
}

const TppDesignLayout::BandArea *TppDesignLayout::AreaOf(const TppBand *band) const
{
    for (const BandArea &area : FBands) {
        if (area.band == band)
            return &area;
    }
    return nullptr;
}

QRect TppDesignLayout::ComponentRect(const TppComponent *component) const
{
    const BandArea *area = AreaOf(component->Band());
    if (!area)
        return {};
    // Rounded at both edges, so that neighbours that touch in the report touch on the surface.
    const int left = ToPixels(component->Left());
    const int top = ToPixels(component->Top());
    const int right = ToPixels(component->Left() + component->Width());
    const int bottom = ToPixels(component->Top() + component->Height());
    // QRect corners are inclusive, so right - 1 and bottom - 1 make a rectangle ending just before
    // the next one. A neighbour starting at this component's right edge in the report starts on
    // the next pixel.
    return QRect(QPoint(left, area->area.top() + top), QPoint(right - 1, area->area.top() + bottom - 1));
}

TppComponent *TppDesignLayout::ComponentAt(const QPoint &point) const
{
    const BandArea *area = BandAt(point);
    if (!area)
        return nullptr;
    const QList<TppComponent *> components = area->band->Objects();
    // Searched from the last component, painted on top, so the topmost one under the point wins.
    for (auto component = components.crbegin(); component != components.crend(); ++component) {
        QRect rect = ComponentRect(*component);
        // Lines and thin components stay easy to hit.
        if (rect.width() < 5)
            rect.adjust(-2, 0, 2, 0);
        if (rect.height() < 5)
            rect.adjust(0, -2, 0, 2);
        if (rect.contains(point))
            return *component;
    }
    return nullptr;
}
