// Samples/qxaSampleForm.h
#pragma once
#include "Samples/SampleModules.h"

#include <QWidget>

class TqxaSampleDesign;

// What both sample forms are: a notes memo, a button that opens the report designer on the form's
// report and templates, and a close button that hides the form, which keeps its state until it is shown
// again.
class TqxaSampleForm : public QWidget
{
    Q_OBJECT

public:
    TqxaSampleDesign *Design() const { return FDesign; }

protected:
    // Raises Exception when the form's report cannot be read from the database.
    TqxaSampleForm(TqxaSampleKind kind, const QString &databasePath, const QString &initialTemplate,
                   QWidget *parent);
    // The report designer button and the close button.
    void showDesigner();
    void closeForm() { hide(); }

private:
    TqxaSampleDesign *FDesign;
};
