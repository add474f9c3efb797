// Source/editors/VandrelUserNameField.cpp
//
// The user-name field writes the trimmed name at every keystroke.
#include "Source/editors/VandrelUserNameField.h"

#include "Source/components/VandrelControls.h"
#include "ui_VandrelUserNameField.h"

TVandrelUserNameField::TVandrelUserNameField(QWidget *parent)
    : TVandrelEditorBlock(parent), ui(std::make_unique<Ui::TVandrelUserNameField>())
{
    ui->setupUi(this);
    connect(ui->UserName, &QLineEdit::textChanged, this, &TVandrelUserNameField::UserNameChange);
}

TVandrelUserNameField::~TVandrelUserNameField() = default;

void TVandrelUserNameField::Refresh()
{
    if (!Component())
        return;
    // The name is kept trimmed: a space just typed between two words stays in the edit while the
    // component's name is the same without it.
    const QString name = Component()->UserName();
    if (ui->UserName->text().trimmed() != name)
        ui->UserName->setText(name);
}

void TVandrelUserNameField::UserNameChange()
{
    if (updating())
        return;
    Component()->SetUserName(ui->UserName->text().trimmed());
    written();
}
