// Host/designer/ScriptPage.h
#pragma once
#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QTreeWidget;
class TComponent;
class TppDesignDocument;
class TppScriptEditor;

// The designer's Script tab: the report's script in a code editor, the events of one component beside
// it with the handlers the script declares for them, and the problems that keep the script from
// compiling, each with its line.
//
// What is typed stays in the editor until the page commits it: when the focus leaves the page, before
// any command of the window, and before a preview or print. A commit is one step of undo, "Edit
// Script"; the editor's own undo works on what is typed before that. Any other change of the design
// (undo, open) shows the report's script again.
class TppScriptPage : public QWidget
{
    Q_OBJECT

public:
    explicit TppScriptPage(TppDesignDocument *document, QWidget *parent = nullptr);
    ~TppScriptPage() override;

    TppScriptEditor *Editor() const { return FEditor; }

    // Writes the editor's text into the report as one step of undo when it differs from the report's.
    void Commit();
    // Compiles the script as it stands in the editor (nothing of it runs) and shows what keeps it from
    // compiling; returns whether it compiles. The editor's cursor goes to the first problem's line when
    // goToProblem.
    bool Check(bool goToProblem = false);

    // Lists the events of component (by name, as the script names it), when it raises any.
    void ShowComponent(TComponent *component);
    // The component whose events are listed; empty when the design has none that raises events.
    QString ShownComponent() const;
    // Puts the editor's cursor into the handler of the chosen event, adding an empty one first (one step
    // of undo, "Add Handler") when the script has none.
    void GoToHandler();

private:
    // Commit, as the step of undo named description.
    void commitAs(const QString &description);
    void reload();
    void fillComponents();
    void fillEvents();
    void checkSoon();
    void focusMoved(QWidget *from, QWidget *to);

    TppDesignDocument *FDocument;
    TppScriptEditor *FEditor;
    QComboBox *FComponents;
    QTreeWidget *FEvents;
    QPushButton *FGoToHandler;
    QPushButton *FCheck;
    QListWidget *FProblems;
    QLabel *FStatus;
    QTimer *FCheckTimer;
    // The report's script as the editor last showed it, joined into one text.
    QString FShownScript;
};
