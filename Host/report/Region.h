// Host/report/Region.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/report/ReportComponent.h"

#include <QList>

// A container inside a band: the components that name it as their Region print relative to its
// top-left corner, so that moving the region, or shifting it below a stretchable that grew, moves
// them all together. On the page the region takes its designed height, or more when its components
// reach further down. On a dynamic band its components may stretch: the region, and the band with it,
// grows with them, and what does not fit on the page continues in the region's place on the next one
// (where the region takes only the height of what it still holds). On a static band they are cut off
// at the bottom of the page. Components in a region do not shift relative to other components.
class VANDREL_HOST_EXPORT TppRegion : public TppStretchable
{
    Q_OBJECT

public:
    explicit TppRegion(TComponent *owner = nullptr);

    // The components of the band that lie in this region, in the band's order.
    QList<TppComponent *> Objects() const;
};
