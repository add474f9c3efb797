// Host/designer/DesignEdits.cpp
//
// Edits of the design made by the designer's commands, kept apart from the widgets that start them so
// that each can be tried on a design without a window.
#include "Host/designer/DesignEdits.h"

#include "Host/core/Exception.h"
#include "Host/model/Component.h"
#include "Host/report/Report.h"
#include "Host/report/ReportCheck.h"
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

bool ppPrintsPageCountInOnePass(const TppReport &report)
{
    if (report.PassSetting() != psOnePass)
        return false;
    const QList<TppComponent *> components = report.AllComponents();
    return std::any_of(components.cbegin(), components.cend(),
                       [](const TppComponent *component) { return ppNeedsPageCount(component); });
}
