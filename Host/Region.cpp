// Host/Region.cpp
//
// Regions: the engine prints a region's components from where it places the region.
#include "Host/Region.h"

#include "Host/Band.h"
#include "Host/ClassRegistry.h"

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

namespace {
// Templates create regions by class name like every other report class.
[[maybe_unused]] const bool regionClassRegistered = (ppRegisterClass<TppRegion>(), true);
} // namespace
