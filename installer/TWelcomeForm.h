// installer/TWelcomeForm.h
#pragma once
#include "installer/TBaseInstallForm.h"

#include <memory>

namespace Ui {
class TWelcomeForm;
}

// The first page: what the setup does, and to close other programs first.
class TWelcomeForm : public TBaseInstallForm
{
    Q_OBJECT
public:
    explicit TWelcomeForm(QWidget *parent = nullptr);
    ~TWelcomeForm() override;

    // "< Previous" is hidden on the first page.
    QList<QWizard::WizardButton> Buttons() const override;

private:
    std::unique_ptr<Ui::TWelcomeForm> ui;
};
