// Host/designer/PopupMenuWidget.h
#pragma once

class QMenu;
class QWidget;
class TppPopupMenu;

// A component's pop-up menu as the designer shows it, owned by parent: one action per visible item in
// order, separators as separators, items bound to boolean properties as checkable actions. Its actions
// click their items; an action whose item is gone runs nothing.
QMenu *ppBuildPopupMenu(TppPopupMenu &popupMenu, QWidget *parent);
