// Host/designer/BandCommands.h
#pragma once
#include <QObject>

#include <functional>

class QMenu;
class TppBand;
class TppDesignDocument;

// The designer's band commands, for the Report menu and a band's pop-up menu: add a title, header,
// detail, footer or summary band the report lacks, remove one. Which commands are enabled is asked of
// the design each time a menu opens, so a menu never offers a band the report has already.
class TppBandCommands : public QObject
{
    Q_OBJECT

public:
    using RunChange = std::function<void(const QString &description, const std::function<void()> &change)>;

    // runChange makes each command one step of undo and shows why one fails.
    TppBandCommands(TppDesignDocument *document, RunChange runChange, QObject *parent = nullptr);

    // Fills menu with "Add Band" (a submenu of the kinds) and the remove commands: "Remove <band>" for
    // the band clicked, or, without one, a "Remove Band" submenu of the bands that can go.
    void AddTo(QMenu *menu, TppBand *clicked = nullptr);

private:
    void fillAddMenu(QMenu *menu);
    void fillRemoveMenu(QMenu *menu);
    void addBand(const QMetaObject *bandClass);
    void removeBand(const QString &bandName);

    TppDesignDocument *FDocument;
    RunChange FRunChange;
};
