// Samples/qxaSampleForm.cpp
#include "Samples/qxaSampleForm.h"

#include "Samples/qxaSampleDesign.h"

// The design gets the form as its QObject parent, so it is deleted with the form. If its
// constructor raises Exception, no form is built.
TqxaSampleForm::TqxaSampleForm(TqxaSampleKind kind, const QString &databasePath,
                               const QString &initialTemplate, QWidget *parent)
    : QWidget(parent, Qt::Window), FDesign(new TqxaSampleDesign(kind, databasePath, initialTemplate, this))
{
}

void TqxaSampleForm::showDesigner()
{
    // Returns only after the designer is closed.
    FDesign->ShowDesigner(this);
}
