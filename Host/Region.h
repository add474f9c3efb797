// Host/Region.h
#pragma once
#include "Host/ReportComponent.h"

#include <QList>

// A container inside a band: the components that name it as their Region print relative to its
// top-left corner, so that moving the region, or shifting it below a stretchable that grew, moves
// them all together. On the page the region takes its designed height, or more when its components
// reach further down. Its components print once per band print, cut off at the bottom of the page:
// they neither continue on the next page nor shift relative to other components.
class TppRegion : public TppStretchable
{
    Q_OBJECT

public:
    explicit TppRegion(TComponent *owner = nullptr);

    // The components of the band that lie in this region, in the band's order.
    QList<TppComponent *> Objects() const;
};
