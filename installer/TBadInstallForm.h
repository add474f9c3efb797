// installer/TBadInstallForm.h
#pragma once
#include "installer/TBaseInstallForm.h"

#include <memory>

namespace Ui {
class TBadInstallForm;
}

// The last page after a failed installation: why, and that what was copied has been taken back.
class TBadInstallForm : public TBaseInstallForm
{
    Q_OBJECT
public:
    explicit TBadInstallForm(QWidget *parent = nullptr);
    ~TBadInstallForm() override;

    void initializePage() override;
    QList<QWizard::WizardButton> Buttons() const override;
    QWizard::WizardButton ForwardButton() const override { return QWizard::FinishButton; }

private:
    std::unique_ptr<Ui::TBadInstallForm> ui;
};
