// Source/controls/QxCustomColorHolder.cpp
//
// The colour table component and its registration.
#include "Source/controls/QxCustomColorHolder.h"

#include "Host/model/ClassRegistry.h"
#include "Host/model/ComponentToolbars.h"
#include "Host/output/DrawCommand.h"
#include "Source/VandrelStrings.h"
#include "Source/components/VandrelControls.h"

tQxCustomColorHolder::tQxCustomColorHolder(TComponent *owner) : TppComponent(owner)
{
    SetTransparent(true);
    SetVisible(false);
    SetLeft(0);
    SetTop(0);
    SetSpWidth(5);
    SetSpHeight(5);
    if (Band())
        SendToBack();
}

void tQxCustomColorHolder::SetColors(const QString &colors)
{
    FColors = colors;
}

void tQxCustomColorHolder::PaintDesignControl(QPainter &) { }

void tQxCustomColorHolder::CalcSpaceUsed()
{
    SetSpaceUsed(0);
}

std::unique_ptr<TppDrawCommand> tQxCustomColorHolder::CreateDrawCommand() const
{
    return nullptr;
}

void tQxCustomColorHolder::PropertiesToDrawCommand(TppDrawCommand *) { }

namespace {

int unitStartCount = 0;

// The holder's toolbar button has no hint: users never place it themselves, the dialogs do.
constexpr int toolbarPosition = 20;

} // namespace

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
    if (unitStartCount == 0 || --unitStartCount != 0)
        return;
    ppUnRegisterComponent(&tQxCustomColorHolder::staticMetaObject);
    ppUnregisterClass(&tQxCustomColorHolder::staticMetaObject);
}
