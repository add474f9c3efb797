// Source/controls/QxCustomColorHolder.cpp
//
// The colour table component and its registration.
#include "Source/controls/QxCustomColorHolder.h"

#include "Host/model/ClassRegistry.h"
#include "Host/model/ComponentToolbars.h"
#include "Host/output/DrawCommand.h"
#include "Host/report/Band.h"
#include "Host/report/Report.h"
#include "Source/VandrelStrings.h"
#include "Source/components/VandrelControls.h"
#include "Source/controls/VandrelSupportControls.h"

tQxCustomColorHolder::tQxCustomColorHolder(TComponent *owner) : TppComponent(owner)
{
    // Hidden and transparent because it only carries the table.
    SetTransparent(true);
    SetVisible(false);
    SetLeft(0);
    SetTop(0);
    SetSpWidth(5);
    SetSpHeight(5);
    // Sent behind its band's other components when it already has a band.
    if (Band())
        SendToBack();
}

void tQxCustomColorHolder::SetColors(const QString &colors)
{
    // A damaged table is refused where it comes in (a template names the line), not later in whichever
    // properties dialog first hands it to a colour picker.
    qxParseColorList(colors);
    FColors = colors;
}

void tQxCustomColorHolder::PaintDesignControl(QPainter &) { }

void tQxCustomColorHolder::CalcSpaceUsed()
{
    // Takes no space, so its band does not grow for it.
    SetSpaceUsed(0);
}

std::unique_ptr<TppDrawCommand> tQxCustomColorHolder::CreateDrawCommand() const
{
    // Nothing is put on the page.
    return nullptr;
}

void tQxCustomColorHolder::PropertiesToDrawCommand(TppDrawCommand *) { }

namespace {

// Searches owned components depth-first by name, and the first match ends the search. If that
// component is of another class, qobject_cast gives nullptr, and that is returned.
tQxCustomColorHolder *findHolderBelow(const TComponent *root)
{
    for (int i = 0; i < root->ComponentCount(); ++i) {
        TComponent *child = root->Components(i);
        if (child->Name() == QLatin1String(QxCustomColorHolderName))
            return qobject_cast<tQxCustomColorHolder *>(child);
        if (tQxCustomColorHolder *found = findHolderBelow(child))
            return found;
    }
    return nullptr;
}

} // namespace

tQxCustomColorHolder *QxFindCustomColorHolder(TppComponent *component)
{
    if (!component)
        return nullptr;
    // The report is preferred, because its bands, not the component's owner, own the components.
    if (const TComponent *report = component->Report())
        return findHolderBelow(report);
    return component->Owner() ? findHolderBelow(component->Owner()) : nullptr;
}

tQxCustomColorHolder *QxObtainCustomColorHolder(TppComponent *component)
{
    if (tQxCustomColorHolder *holder = QxFindCustomColorHolder(component))
        return holder;
    TppBand *band = component ? component->Band() : nullptr;
    if (!band)
        return nullptr;
    // Created on the band so that later searches through the report find it; the name is what
    // findHolderBelow matches.
    auto *holder = new tQxCustomColorHolder(band);
    holder->SetName(QLatin1String(QxCustomColorHolderName));
    return holder;
}

namespace {

int unitStartCount = 0;

// The holder's toolbar button has no hint: users never place it themselves, the dialogs do.
constexpr int toolbarPosition = 20;

} // namespace

// Counts the calls: only the first registers the class and toolbar button, and only the matching
// last Finalization removes them.
void QxCustomColorHolderInitialization()
{
    if (unitStartCount++ != 0)
        return;
    ppRegisterClass<tQxCustomColorHolder>();
    ppRegisterComponent(&tQxCustomColorHolder::staticMetaObject, QString(rsToolPage), toolbarPosition,
                        VandrelImageFolder(), QString(), 0);
}

void QxCustomColorHolderFinalization()
{
    // A Finalization without a matching Initialization does nothing.
    if (unitStartCount == 0 || --unitStartCount != 0)
        return;
    ppUnRegisterComponent(&tQxCustomColorHolder::staticMetaObject);
    ppUnregisterClass(&tQxCustomColorHolder::staticMetaObject);
}
