// Host/report/Region.cpp
//
// Regions: the engine prints a region's components from where it places the region.
#include "Host/report/Region.h"

#include "Host/model/ClassRegistry.h"
#include "Host/report/Band.h"

TppRegion::TppRegion(TComponent *owner) : TppStretchable(owner) { }

QList<TppComponent *> TppRegion::Objects() const
{
    QList<TppComponent *> objects;
    if (const TppBand *band = Band()) {
        for (TppComponent *component : band->Objects()) {
            if (component->Region() == this)
                objects.append(component);
        }
    }
    return objects;
}
