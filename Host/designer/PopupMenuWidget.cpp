// Host/designer/PopupMenuWidget.cpp
//
// Turns the headless pop-up menu model of a component into a QMenu.
#include "Host/designer/PopupMenuWidget.h"

#include "Host/report/PopupMenu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

QMenu *ppBuildPopupMenu(TppPopupMenu &popupMenu, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const QPointer<TppPopupMenu> owner(&popupMenu);
    for (TppMenuItem *item : popupMenu.Items()) {
        if (!item->Visible())
            continue;
        if (item->IsSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(item->Caption());
        action->setEnabled(item->Enabled());
        if (item->ShortCut() != 0)
            action->setShortcut(QKeySequence(item->ShortCut()));
        action->setCheckable(popupMenu.ShowsBooleanProperty(item) || item->Checked());
        action->setChecked(item->Checked());
        // Tied to the item's lifetime: a shown menu that outlives it runs nothing.
        QObject::connect(action, &QAction::triggered, item, [owner, item] {
            if (owner)
                owner->ClickItem(item);
        });
    }
    return menu;
}
