// Source/editors/VandrelEditorWindow.cpp
//
// The window set-up the properties editors share.
#include "Source/editors/VandrelEditorWindow.h"

#include "Source/VandrelUtility.h"
#include "Source/components/VandrelControls.h"
#include "Source/controls/VandrelPropertyList.h"

#include <QLayout>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

void qxSetUpEditorWindow(QWidget *editor, bool sizeable)
{
    Qt::WindowFlags flags = Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
        | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (sizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    editor->setWindowFlags(flags);
}

void qxFitSwitches(TVandrelPropertyList *switches, QWidget *panel)
{
    QPalette palette = switches->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    switches->setPalette(palette);
    const int needed = switches->sizeHintForColumn(0) + switches->verticalScrollBar()->sizeHint().width()
        + 2 * switches->frameWidth() + 4;
    panel->setFixedWidth(std::max(panel->minimumWidth(), needed));
}

void qxPlaceEditorWindow(QWidget *editor, bool sizeable)
{
    // Measured as it will show: the style's fonts and margins come with polishing.
    editor->ensurePolished();
    if (editor->layout())
        editor->layout()->activate();
    QSize size = editor->size().expandedTo(editor->minimumSizeHint());
    // A word-wrapped label takes more lines in a narrower window than its minimum reckons with.
    if (editor->hasHeightForWidth())
        size.setHeight(std::max(size.height(), editor->heightForWidth(size.width())));
    if (sizeable)
        editor->resize(size);
    else
        editor->setFixedSize(size);
    PositionFormNearCursor(editor);
}
