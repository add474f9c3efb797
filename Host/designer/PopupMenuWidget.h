// Host/designer/PopupMenuWidget.h
#pragma once
#include "Host/core/HostExport.h"

class QMenu;
class QWidget;
class TppPopupMenu;

// A component's pop-up menu as the designer shows it, owned by parent: one action per visible item in
// order, separators as separators, items bound to boolean properties as checkable actions. Its actions
// click their items; an action whose item is gone runs nothing.
VANDREL_HOST_EXPORT QMenu *ppBuildPopupMenu(TppPopupMenu &popupMenu, QWidget *parent);
