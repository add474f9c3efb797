// Host/designer/DesignEdits.cpp
//
// Edits of the design made by the designer's commands, kept apart from the widgets that start them so
// that each can be tried on a design without a window.
#include "Host/designer/DesignEdits.h"

#include "Host/core/Exception.h"
#include "Host/designer/DesignClipboard.h"
#include "Host/designer/DesignLayout.h"
#include "Host/model/Component.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"

#include <algorithm>

void ppRenameComponent(TComponent *component, const QString &newName, TComponent *root)
{
    const QString name = newName.trimmed();
    if (name == component->Name())
        return;
    if (name.isEmpty())
        throw Exception(QStringLiteral("A component needs a name"));
    const auto others = root->findChildren<TComponent *>();
    for (const TComponent *other : others) {
        if (other != component && other->Name().compare(name, Qt::CaseInsensitive) == 0)
            throw Exception(QStringLiteral("A component named %1 already exists").arg(name));
    }
    if (root != component && root->Name().compare(name, Qt::CaseInsensitive) == 0)
        throw Exception(QStringLiteral("A component named %1 already exists").arg(name));
    component->SetName(name);
}

namespace {

TppBand *bandAbove(TppBand *band)
{
    TppBand *above = nullptr;
    for (const TppDesignLayout::BandArea &area : ppBandsInPrintOrder(band->Report())) {
        if (area.band == band)
            return above;
        above = area.band;
    }
    return nullptr;
}

} // namespace

TppDBText *ppPlaceField(TppBand *band, TppDataPipeline *pipeline, const QString &fieldName,
                        const QRect &boundsMMThou, bool withCaption, TComponent *root)
{
    auto *text = new TppDBText(band);
    text->SetName(ppUniqueComponentName(&TppDBText::staticMetaObject, root));
    text->SetBoundsMMThou(boundsMMThou.left(), boundsMMThou.top(), boundsMMThou.width(),
                          boundsMMThou.height());
    text->SetDataPipeline(pipeline);
    text->SetDataField(fieldName);
    text->SetDesigning(true);
    TppBand *above = withCaption ? bandAbove(band) : nullptr;
    if (!above)
        return text;

    auto *caption = new TppLabel(above);
    caption->SetName(ppUniqueComponentName(&TppLabel::staticMetaObject, root));
    caption->SetCaption(fieldName);
    caption->Font()->Assign(text->Font());
    // Bottom-aligned in the band above, so that the heading sits right over its column.
    const int top = std::max(0, above->Height() - boundsMMThou.height());
    caption->SetBoundsMMThou(boundsMMThou.left(), top, boundsMMThou.width(), boundsMMThou.height());
    caption->SetDesigning(true);
    return text;
}
