// Host/designer/DesignLayout.h
#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class TppBand;
class TppComponent;
class TppReport;

// Where the design surface shows a report's bands and components, in pixels of the surface at a zoom:
// the bands stacked in the order they print, each below a bar with its caption and above a divider
// bar that the user drags to change the band's height. Lengths convert at the screen's 96 pixels per inch.
class TppDesignLayout
{
public:
    struct BandArea
    {
        TppBand *band = nullptr;
        QString caption; // "Detail", "Group Header [City]"...
        QRect captionBar; // the bar above it that shows the caption
        QRect area; // the band itself, its components inside
        QRect divider; // the bar below it, dragged to change its height
    };

    // Heights of a caption bar and a divider bar, in pixels at any zoom.
    static constexpr int CaptionHeight = 15;
    static constexpr int DividerHeight = 9;
    // Height of the surface of a report without bands, in pixels.
    static constexpr int EmptyReportHeight = 160;

    TppDesignLayout() = default;
    TppDesignLayout(TppReport *report, double zoom);

    double Zoom() const { return FZoom; }
    QList<BandArea> Bands() const { return FBands; }
    // The surface's size: the printable width of the page, and every band and divider.
    QSize Size() const { return FSize; }

    int ToPixels(int mmThou) const;
    int ToMMThou(int pixels) const;

    // The band whose area (not its bars) contains point; nullptr when none.
    const BandArea *BandAt(const QPoint &point) const;
    // The band whose caption bar contains point; nullptr when none.
    const BandArea *CaptionAt(const QPoint &point) const;
    const BandArea *DividerAt(const QPoint &point) const;
    const BandArea *AreaOf(const TppBand *band) const;
    // The component's rectangle on the surface; empty when its band is not shown.
    QRect ComponentRect(const TppComponent *component) const;
    // The topmost component under point (the last painted), nullptr when none.
    TppComponent *ComponentAt(const QPoint &point) const;

private:
    double FZoom = 1.0;
    QSize FSize;
    QList<BandArea> FBands;
};

// The bands of report in print order: title, header, group headers from the outermost, detail, group
// footers from the innermost, footer, summary; with the caption each shows.
QList<TppDesignLayout::BandArea> ppBandsInPrintOrder(TppReport *report);
