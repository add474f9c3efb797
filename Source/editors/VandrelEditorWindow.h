// Source/editors/VandrelEditorWindow.h
//
// How every properties editor window is set up: a tool window that stays above the designer, the
// component's switches shown as part of their page, and a size and place settled before it shows.
#pragma once
#include "Source/VandrelExport.h"

class QWidget;
class TVandrelPropertyList;

// Makes editor a tool window above the designer with a close button; a sizeable one can be maximised
// too, a fixed one keeps the size its pages need.
VANDREL_RT_EXPORT void qxSetUpEditorWindow(QWidget *editor, bool sizeable);

// Shows the switches on their page's own colour, as part of the page rather than as a list box, and
// widens panel (the switches' column, designed at its minimum width) to what the longest caption needs
// in the platform's font.
VANDREL_RT_EXPORT void qxFitSwitches(TVandrelPropertyList *switches, QWidget *panel);

// Gives editor at least the size its layout needs, fixed for a fixed window, and places it beside the
// mouse cursor.
VANDREL_RT_EXPORT void qxPlaceEditorWindow(QWidget *editor, bool sizeable);
