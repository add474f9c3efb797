// Source/VandrelUtility_ShiftList.cpp
//
// The list from which a designer picks the component another one shifts below.
#include "Host/report/Band.h"
#include "Host/report/Engine.h"
#include "Host/report/ReportComponent.h"
#include "Source/VandrelStrings.h"
#include "Source/VandrelUtility.h"

namespace {

// Announces the list's changes once, however the filling ends.
class ListUpdate
{
public:
    explicit ListUpdate(TStrings &list) : FList(list) { FList.BeginUpdate(); }
    ~ListUpdate() { FList.EndUpdate(); }
    ListUpdate(const ListUpdate &) = delete;
    ListUpdate &operator=(const ListUpdate &) = delete;

private:
    TStrings &FList;
};

// "Memo1: Memo1" would say the name twice: such an entry shows the name alone.
QString shiftEntryText(TppComponent *target)
{
    const QString description = target->GetDescription();
    const QString tail = description.mid(description.indexOf(QLatin1Char(':')) + 1).trimmed();
    return tail == target->UserName() ? tail : description;
}

} // namespace

void QxFillShiftRelativeList(TppComponent *component, TStrings *list)
{
    if (!list)
        return;
    ListUpdate update(*list);
    list->Clear();
    list->Add(rsNone);
    if (!component || component->Region() || !component->Band())
        return; // a component in a region keeps its place in the region
    for (TppComponent *object : component->Band()->Objects()) {
        if (ppIsValidStretchable(component, object))
            list->Add(shiftEntryText(object), object);
    }
}
