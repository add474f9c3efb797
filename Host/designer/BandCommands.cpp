// Host/designer/BandCommands.cpp
//
// Adding and removing bands from menus. The commands find their band again by name when they run:
// a menu may outlive the tree it was filled from (an undo while it was open replaces every object).
#include "Host/designer/BandCommands.h"

#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignEdits.h"
#include "Host/designer/DesignLayout.h"
#include "Host/report/Band.h"
#include "Host/report/Report.h"

#include <QAction>
#include <QMenu>

// runChange is kept and called for each command, so that every add or remove passes through it.
TppBandCommands::TppBandCommands(TppDesignDocument *document, RunChange runChange, QObject *parent)
    : QObject(parent), FDocument(document), FRunChange(std::move(runChange))
{
}

void TppBandCommands::AddTo(QMenu *menu, TppBand *clicked)
{
    QMenu *add = menu->addMenu(QStringLiteral("Add &Band"));
    add->setObjectName(QStringLiteral("AddBandMenu"));
    // The submenu is filled each time it opens, not now, so its enabled kinds reflect the report
    // at that moment.
    connect(add, &QMenu::aboutToShow, this, [this, add] { fillAddMenu(add); });
    if (clicked) {
        QString caption;
        // The caption is the one the layout shows for the clicked band; it stays empty when the
        // band is not among the bands in print order.
        for (const TppDesignLayout::BandArea &area : ppBandsInPrintOrder(FDocument->Report())) {
            if (area.band == clicked)
                caption = area.caption;
        }
        QAction *remove = menu->addAction(QStringLiteral("&Remove %1 Band").arg(caption));
        remove->setObjectName(QStringLiteral("RemoveClickedBand"));
        // A band that cannot go, such as a group's, still shows, but disabled and with a tooltip
        // saying where it is removed instead.
        remove->setEnabled(ppCanRemoveBand(clicked));
        if (!remove->isEnabled())
            remove->setToolTip(QStringLiteral("A group's bands go with the group: use Report > Groups"));
        // The band's name is captured, not the pointer: an undo while the menu is open replaces
        // every object, and the old pointer would dangle.
        connect(remove, &QAction::triggered, this, [this, name = clicked->Name()] { removeBand(name); });
        return;
    }
    QMenu *remove = menu->addMenu(QStringLiteral("&Remove Band"));
    remove->setObjectName(QStringLiteral("RemoveBandMenu"));
    connect(remove, &QMenu::aboutToShow, this, [this, remove] { fillRemoveMenu(remove); });
}

void TppBandCommands::fillAddMenu(QMenu *menu)
{
    // aboutToShow fires on every opening, so the actions of the previous opening are cleared
    // first, or they would pile up.
    menu->clear();
    TppReport *report = FDocument->Report();
    for (const QMetaObject *bandClass : ppAddableBandClasses()) {
        const QString kind = ppBandKindName(bandClass);
        // The leading '&' makes the kind's first letter its shortcut key in the menu.
        QAction *action = menu->addAction(QLatin1Char('&') + kind);
        action->setObjectName(QStringLiteral("Add%1Band").arg(kind));
        action->setEnabled(ppCanAddBand(report, bandClass));
        connect(action, &QAction::triggered, this, [this, bandClass] { addBand(bandClass); });
    }
}

void TppBandCommands::fillRemoveMenu(QMenu *menu)
{
    menu->clear();
    for (const TppDesignLayout::BandArea &area : ppBandsInPrintOrder(FDocument->Report())) {
        // Bands that cannot be removed are left out of this submenu, where the clicked-band
        // command shows them disabled.
        if (!ppCanRemoveBand(area.band))
            continue;
        QAction *action = menu->addAction(area.caption);
        action->setObjectName(QStringLiteral("Remove%1").arg(area.band->Name()));
        connect(action, &QAction::triggered, this, [this, name = area.band->Name()] { removeBand(name); });
    }
    // A disabled "(none)" entry keeps an empty submenu from opening blank.
    if (menu->isEmpty())
        menu->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

void TppBandCommands::addBand(const QMetaObject *bandClass)
{
    // The report and root are fetched inside the change, when it runs, so the current objects are
    // used rather than those present when the menu was built.
    FRunChange(QStringLiteral("Add %1 band").arg(ppBandKindName(bandClass)),
               [this, bandClass] { ppAddBand(FDocument->Report(), bandClass, FDocument->Root()); });
}

void TppBandCommands::removeBand(const QString &bandName)
{
    FRunChange(QStringLiteral("Remove band %1").arg(bandName), [this, bandName] {
        // The band is looked up again by name; if none has that name any more, the change does
        // nothing.
        for (TppBand *band : FDocument->Report()->Bands()) {
            if (band->Name() == bandName) {
                ppRemoveBand(band);
                return;
            }
        }
    });
}
