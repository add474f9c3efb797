// Host/designer/DesignDocument.h
#pragma once
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QUndoStack;
class TComponent;
class TppReport;
class TppTemplateDatabaseSettings;

// What the designer edits: a module template (a data module with its data sets, pipelines and one
// report) or a report template alone, where it is kept, and the history of changes made to it.
//
// Every change is one step of undo. A step keeps the template text before and after the change, so
// undoing restores exactly what was there, whatever the change touched; the tree is built again from
// that text, and RootReplaced tells the views to find their objects again (by name).
class TppDesignDocument : public QObject
{
    Q_OBJECT

public:
    explicit TppDesignDocument(QObject *parent = nullptr);
    ~TppDesignDocument() override;

    // The module or report being designed; never nullptr.
    TComponent *Root() const { return FRoot.get(); }
    // The report of the root: the root itself, or the first report it owns.
    TppReport *Report() const;

    // The file the design was opened from or saved to last; empty for a design without a file.
    QString FileName() const { return FFileName; }
    // The name of the template in its template table, when the design was opened from or saved to one
    // last; empty otherwise.
    QString TemplateName() const { return FTemplateName; }
    // Where relative database names are found: the folder of FileName; for a design without a file,
    // the folder of the database its template table is in, or the one SetDataFolder gave; else the
    // current folder.
    QString Folder() const;
    void SetDataFolder(const QString &folder);
    // Whether anything changed since the last open or save.
    bool IsModified() const;
    // The steps of undo, one per change (the Edit menu's Undo and Redo work on it).
    QUndoStack *UndoStack() const { return FUndoStack; }

    // A new module holding an empty report with a header, detail and footer band; no file name.
    void New();
    // Each raises Exception with the reason and leaves the document as it was when it fails.
    void Open(const QString &path);
    void OpenFromTable(const TppTemplateDatabaseSettings &settings);
    void Save(); // to FileName; Exception when there is none
    void SaveAs(const QString &path);
    void SaveToTable(const TppTemplateDatabaseSettings &settings);
    // Takes root (a module or a report read elsewhere) as the design, unmodified, without a file name.
    void Adopt(TComponent *root);
    // Takes root (a module made by the wizard) as a new design without a file name, reached from an
    // empty one by a step of undo named description: the design counts as modified, so closing it
    // asks before the work is lost.
    void AdoptAsChange(TComponent *root, const QString &description);

    // Runs change on the design as one step of undo named description. A change that raises leaves
    // the design as it was before it and raises again; a change that alters nothing records nothing.
    void Change(const QString &description, const std::function<void()> &change);
    // Records, as one step, whatever changed since the last step without going through Change: a
    // command of a component's own pop-up menu or editor. Returns whether anything had changed.
    bool CommitOutsideChanges(const QString &description);

    // The template text of the design as it is now.
    QString Text() const;

    // The design as it is now, built again apart from the design for printing or previewing: its
    // databases opened for reading only, a relative database file taken from the design's folder (the
    // current folder for a design not saved yet). Raises Exception when a database cannot be opened.
    std::unique_ptr<TComponent> PrintableCopy() const;

    // Builds the design again from text as an undo step does (used by the steps themselves).
    void RestoreText(const QString &text);
    // Builds the design again as the last recorded step left it, dropping whatever was changed since
    // without being recorded: what is left after a handler failed half-way.
    void RestoreLastRecordedText() { RestoreText(FLastText); }

    // Every document that exists now, in creation order.
    static QList<TppDesignDocument *> LiveDocuments();

Q_SIGNALS:
    // The root was replaced (new, open, undo, redo): every pointer into the old tree is gone.
    void RootReplaced();
    // Something in the design changed; views repaint.
    void Changed();
    // The design became modified, or unmodified again (saved, or undone back to where it was saved).
    void ModifiedChanged(bool modified);
    // The design has a new file name: Save As, Open or New.
    void FileNameChanged(const QString &fileName);
    // The file name, the template name or the folder changed.
    void LocationChanged();

private:
    void replaceRoot(std::unique_ptr<TComponent> root, const QString &fileName);
    void setFileName(const QString &fileName);
    void setTemplateTableLocation(const TppTemplateDatabaseSettings &settings);

    std::unique_ptr<TComponent> FRoot;
    QString FFileName;
    QString FTemplateName;
    QString FDataFolder;
    // The text after the last recorded step: the "before" of the next one.
    QString FLastText;
    QUndoStack *FUndoStack;
    bool FChanging = false;
};
