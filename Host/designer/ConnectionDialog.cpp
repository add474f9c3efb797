// Host/designer/ConnectionDialog.cpp — the connection form in a dialog of its own.
#include "Host/designer/ConnectionDialog.h"

#include "Host/designer/ConnectionForm.h"

#include "ui_ConnectionDialog.h"

#include <QPushButton>

TppConnectionDialog::TppConnectionDialog(QWidget *parent) : QDialog(parent), ui(new Ui::TppConnectionDialog)
{
    ui->setupUi(this);
    // OK is re-checked on each change the form reports, and once now for the form's first state.
    connect(ui->Form, &TppConnectionForm::Changed, this, &TppConnectionDialog::updateOk);
    updateOk();
}

TppConnectionDialog::~TppConnectionDialog() = default;

TppConnectionForm *TppConnectionDialog::Form() const
{
    return ui->Form;
}

void TppConnectionDialog::updateOk()
{
    // OK is enabled only while the form holds a file name or a server database name.
    ui->Buttons->button(QDialogButtonBox::Ok)->setEnabled(ui->Form->IsComplete());
}
