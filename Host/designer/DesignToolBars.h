// Host/designer/DesignToolBars.h
#pragma once
#include <QObject>

#include <functional>

class QMainWindow;
class TppDesignDocument;
class TppDesignSurface;
class TppFormatToolBar;
class TppLayoutToolBar;
struct TppFormatEdit;

// Connects the formatting and layout toolbars to the design: they show the lead selected component
// and each request becomes one step of undo over the whole selection.
class TppDesignToolBars : public QObject
{
    Q_OBJECT

public:
    // Adds both toolbars to window's top area, on a row of their own.
    TppDesignToolBars(QMainWindow *window, TppDesignDocument *document, TppDesignSurface *surface);

    TppFormatToolBar *Format() const { return FFormat; }
    TppLayoutToolBar *Layout() const { return FLayout; }

private:
    void showSelection();
    void applyFormat(const TppFormatEdit &edit);
    // Runs change as one step; shows why when it cannot be done.
    void run(const std::function<void()> &change);

    QMainWindow *FWindow;
    TppDesignDocument *FDocument;
    TppDesignSurface *FSurface;
    TppFormatToolBar *FFormat;
    TppLayoutToolBar *FLayout;
};
