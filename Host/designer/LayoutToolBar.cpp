// Host/designer/LayoutToolBar.cpp — the layout toolbar's buttons.
#include "Host/designer/LayoutToolBar.h"

#include "Host/designer/DesignerIcons.h"

#include <QAction>

namespace {

// One toolbar button as a table entry: the action's object name, its icon name, its text, and the
// arrangement it asks for. An entry with a null name stands for a separator, and the other fields
// of such an entry are never read.
struct ArrangeButton
{
    const char *name;
    const char *icon;
    const char *text;
    TppArrangement arrangement;
};
// Groups separated by a null name.
const ArrangeButton arrangeButtons[] = {
    {"LayoutAlignLeft", "align-left", "Align left edges", TppArrangement::AlignLeft},
    {"LayoutAlignCentresHorizontally", "align-centre-horizontal", "Centre horizontally",
     TppArrangement::AlignCentresHorizontally},
    {"LayoutAlignRight", "align-right", "Align right edges", TppArrangement::AlignRight},
    {"LayoutAlignTop", "align-top", "Align tops", TppArrangement::AlignTop},
    {"LayoutAlignCentresVertically", "align-centre-vertical", "Centre vertically",
     TppArrangement::AlignCentresVertically},
    {"LayoutAlignBottom", "align-bottom", "Align bottoms", TppArrangement::AlignBottom},
    {nullptr, nullptr, nullptr, TppArrangement::AlignLeft},
    {"LayoutSameWidth", "same-width", "Same width", TppArrangement::SameWidth},
    {"LayoutSameHeight", "same-height", "Same height", TppArrangement::SameHeight},
    {"LayoutSameSize", "same-size", "Same size", TppArrangement::SameSize},
    {nullptr, nullptr, nullptr, TppArrangement::AlignLeft},
    {"LayoutSpaceAcross", "space-across", "Space evenly across", TppArrangement::SpaceAcross},
    {"LayoutSpaceDown", "space-down", "Space evenly down", TppArrangement::SpaceDown},
};

} // namespace

TppLayoutToolBar::TppLayoutToolBar(QWidget *parent) : QToolBar(QStringLiteral("Layout"), parent)
{
    setObjectName(QStringLiteral("LayoutToolbar"));
    setIconSize(QSize(24, 24));
    // Buttons go onto the toolbar in table order, so it reads as six align buttons, a separator,
    // three size buttons, a separator and two spacing buttons; the front and back buttons follow
    // after one more separator.
    for (const ArrangeButton &button : arrangeButtons) {
        if (!button.name) {
            addSeparator();
            continue;
        }
        const TppArrangement arrangement = button.arrangement;
        // Spacing needs at least three components, since two have no gap to share out. Every other
        // arrangement needs two, because the first selected component is the one the rest are
        // lined up or sized against, as the tooltip says.
        const bool spacing
            = arrangement == TppArrangement::SpaceAcross || arrangement == TppArrangement::SpaceDown;
        QAction *action = addAction(ppDesignerIcon(QLatin1String(button.icon)), QLatin1String(button.text));
        action->setObjectName(QLatin1String(button.name));
        action->setToolTip(QStringLiteral("%1 (%2)").arg(QLatin1String(button.text),
                                                         spacing
                                                             ? QStringLiteral("three or more components")
                                                             : QStringLiteral("after the first selected")));
        // The arrangement is captured by value, so each action emits its own arrangement and not
        // whatever the loop variable last held.
        connect(action, &QAction::triggered, this,
                [this, arrangement] { Q_EMIT ArrangeRequested(arrangement); });
        // The needed count pairs each action with its threshold for ShowSelectionCount: 3 for
        // spacing, 2 for everything else in the table.
        FNeeds.append({action, spacing ? 3 : 2});
    }
    addSeparator();
    QAction *front
        = addAction(ppDesignerIcon(QStringLiteral("bring-to-front")), QStringLiteral("Bring to front"));
    front->setObjectName(QStringLiteral("LayoutBringToFront"));
    connect(front, &QAction::triggered, this, &TppLayoutToolBar::BringToFrontRequested);
    QAction *back = addAction(ppDesignerIcon(QStringLiteral("send-to-back")), QStringLiteral("Send to back"));
    back->setObjectName(QStringLiteral("LayoutSendToBack"));
    connect(back, &QAction::triggered, this, &TppLayoutToolBar::SendToBackRequested);
    // Bringing to front and sending to back work on any selection, so one selected component is
    // enough.
    FNeeds.append({front, 1});
    FNeeds.append({back, 1});
    // The toolbar starts with nothing selected, so every button is disabled until the first real
    // count arrives.
    ShowSelectionCount(0);
}

void TppLayoutToolBar::ShowSelectionCount(int count)
{
    // Worked example: a count of 2 enables the align, size, front and back buttons but leaves both
    // spacing buttons disabled; a count of 0 disables every button.
    for (const auto &[action, needed] : std::as_const(FNeeds))
        action->setEnabled(count >= needed);
}
