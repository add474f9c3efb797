// Host/designer/FormatToolBar.h
#pragma once
#include <QColor>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QToolBar>
#include <QVariant>

class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;

// One edit the formatting toolbar asks for: property paths and the input for each (as the inspector
// takes input), and what the undo step is called, %1 standing for the components ("Bold %1").
struct TppFormatEdit
{
    QString description;
    QList<QPair<QStringList, QVariant>> writes;
};

// The formatting toolbar: font family and size, bold, italic, underline, text alignment, font and
// background colour. It shows the values it is given and asks for edits; it never touches a component.
// Shown values are set with the signals blocked and only user actions (triggered, activated) ask for an
// edit, so showing a selection can never write into the design.
class TppFormatToolBar : public QToolBar
{
    Q_OBJECT

public:
    // What the toolbar shows: the lead component's values. A control whose property the lead lacks
    // is disabled.
    struct State
    {
        bool hasFont = false;
        QString family;
        int size = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool hasAlignment = false;
        QString alignment; // "taLeftJustified", "taCentered", "taRightJustified", "taFullJustified"
        bool hasFontColor = false;
        QColor fontColor;
        bool hasBackground = false;
        QColor background;
        bool transparent = true;
    };

    explicit TppFormatToolBar(QWidget *parent = nullptr);

    void ShowState(const State &state);
    const State &ShownState() const { return FState; }

Q_SIGNALS:
    void EditRequested(const TppFormatEdit &edit);

private:
    QAction *addToggle(const QString &name, const QString &iconName, const QString &text);
    void requestStyle(const char *member, bool on, const QString &text);
    void requestFamily(const QString &family);
    void requestSize(const QString &text);
    void chooseColor(bool background);
    void updateColorIcons();

    State FState;
    QFontComboBox *FFamily = nullptr;
    QComboBox *FSize = nullptr;
    QAction *FBold = nullptr;
    QAction *FItalic = nullptr;
    QAction *FUnderline = nullptr;
    QActionGroup *FAlignments = nullptr;
    QAction *FFontColor = nullptr;
    QAction *FBackground = nullptr;
    QAction *FNoBackground = nullptr;
};

Q_DECLARE_METATYPE(TppFormatEdit)
