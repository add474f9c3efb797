// installer/TWelcomeForm.cpp
#include "installer/TWelcomeForm.h"

#include "ui_TWelcomeForm.h"

TWelcomeForm::TWelcomeForm(QWidget *parent)
    : TBaseInstallForm(parent), ui(std::make_unique<Ui::TWelcomeForm>())
{
    ui->setupUi(this);
}

TWelcomeForm::~TWelcomeForm() = default;

QList<QWizard::WizardButton> TWelcomeForm::Buttons() const
{
    // Neither BackButton nor CustomButton1 appears here; the stretch keeps Next and Cancel at the
    // right.
    return {QWizard::Stretch, QWizard::NextButton, QWizard::CancelButton};
}
