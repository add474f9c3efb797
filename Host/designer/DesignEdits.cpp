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
#include "Host/report/ReportComponent.h"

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

// ---- Bands ---------------------------------------------------------------------------------------

namespace {

struct BandKind
{
    const QMetaObject *bandClass;
    const char *name;
    int heightMMThou; // a new band's height: room for a line of text, more for a title
    TppBand *(*make)(TppReport *report);
};

template<typename Band> TppBand *makeBand(TppReport *report)
{
    return new Band(report);
}

const BandKind BandKinds[] = {
    {&TppTitleBand::staticMetaObject, "Title", 15000, makeBand<TppTitleBand>},
    {&TppHeaderBand::staticMetaObject, "Header", 10000, makeBand<TppHeaderBand>},
    {&TppDetailBand::staticMetaObject, "Detail", 8000, makeBand<TppDetailBand>},
    {&TppFooterBand::staticMetaObject, "Footer", 10000, makeBand<TppFooterBand>},
    {&TppSummaryBand::staticMetaObject, "Summary", 12000, makeBand<TppSummaryBand>},
};

const BandKind *bandKind(const QMetaObject *bandClass)
{
    for (const BandKind &kind : BandKinds) {
        if (kind.bandClass == bandClass)
            return &kind;
    }
    return nullptr;
}

bool nameTaken(TComponent *root, const QString &name)
{
    if (root->Name().compare(name, Qt::CaseInsensitive) == 0)
        return true;
    const auto components = root->findChildren<TComponent *>();
    return std::any_of(components.cbegin(), components.cend(), [&name](const TComponent *component) {
        return component->Name().compare(name, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

QList<const QMetaObject *> ppAddableBandClasses()
{
    QList<const QMetaObject *> classes;
    for (const BandKind &kind : BandKinds)
        classes.append(kind.bandClass);
    return classes;
}

QString ppBandKindName(const QMetaObject *bandClass)
{
    const BandKind *kind = bandKind(bandClass);
    return kind ? QLatin1String(kind->name) : QString::fromLatin1(bandClass->className());
}

bool ppCanAddBand(const TppReport *report, const QMetaObject *bandClass)
{
    if (!report || !bandKind(bandClass))
        return false;
    const QList<TppBand *> bands = report->Bands();
    return std::none_of(bands.cbegin(), bands.cend(),
                        [bandClass](const TppBand *band) { return band->metaObject() == bandClass; });
}

TppBand *ppAddBand(TppReport *report, const QMetaObject *bandClass, TComponent *root)
{
    const BandKind *kind = bandKind(bandClass);
    if (!kind)
        throw Exception(QStringLiteral("%1 is not a band the designer adds").arg(bandClass->className()));
    if (!ppCanAddBand(report, bandClass))
        throw Exception(QStringLiteral("The report has a %1 band already").arg(QLatin1String(kind->name)));
    QString name = QLatin1String(kind->name);
    for (int number = 1; nameTaken(root, name); ++number)
        name = QLatin1String(kind->name) + QString::number(number);
    TppBand *band = kind->make(report);
    band->SetName(name);
    band->SetHeight(kind->heightMMThou);
    band->SetDesigning(true);
    return band;
}

bool ppCanRemoveBand(const TppBand *band)
{
    return band && bandKind(band->metaObject());
}

void ppRemoveBand(TppBand *band)
{
    if (!ppCanRemoveBand(band))
        throw Exception(QStringLiteral("A group's bands go with the group: remove it in Report > Groups"));
    delete band;
}

// ---- Components in their band --------------------------------------------------------------------

void ppFitInBand(TppComponent *component)
{
    TppBand *band = component->Band();
    TppReport *report = band ? band->Report() : nullptr;
    if (!band || !report)
        return;
    const TppPrinterSetup *setup = report->PrinterSetup();
    const int printableWidth = setup->PageWidth() - setup->MarginLeft() - setup->MarginRight();
    int left = std::max(0, component->Left());
    if (left + component->Width() > printableWidth)
        left = std::max(0, printableWidth - component->Width());
    const int top = std::max(0, component->Top());
    if (left != component->Left() || top != component->Top())
        component->SetBoundsMMThou(left, top, component->Width(), component->Height());
    const int bottom = top + component->Height();
    if (bottom > band->Height())
        band->SetHeight(bottom);
}

namespace {

// The band printed just above band, as the designer shows them; nullptr for the first.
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
    ppFitInBand(text);
    TppBand *above = withCaption ? bandAbove(band) : nullptr;
    if (!above)
        return text;

    auto *caption = new TppLabel(above);
    caption->SetName(ppUniqueComponentName(&TppLabel::staticMetaObject, root));
    caption->SetCaption(fieldName);
    caption->Font()->Assign(text->Font());
    // Bottom-aligned in the band above, so that the heading sits right over its column.
    const int top = std::max(0, above->Height() - text->Height());
    caption->SetBoundsMMThou(text->Left(), top, text->Width(), text->Height());
    caption->SetDesigning(true);
    ppFitInBand(caption);
    return text;
}
