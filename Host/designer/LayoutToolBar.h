// Host/designer/LayoutToolBar.h
#pragma once
#include "Host/designer/DesignEdits.h"

#include <QToolBar>

// The layout toolbar: align edges and centres, make the same width, height or size, space evenly
// across or down, bring to front and send to back. It asks for arrangements and never touches a
// component; its buttons are enabled for as many selected components as each needs.
class TppLayoutToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit TppLayoutToolBar(QWidget *parent = nullptr);

    void ShowSelectionCount(int count);

Q_SIGNALS:
    void ArrangeRequested(TppArrangement arrangement);
    void BringToFrontRequested();
    void SendToBackRequested();

private:
    QList<QPair<QAction *, int>> FNeeds; // each button and the components it needs
};
