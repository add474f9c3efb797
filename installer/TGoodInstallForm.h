// installer/TGoodInstallForm.h
#pragma once
#include "installer/TBaseInstallForm.h"

#include <memory>

namespace Ui {
class TGoodInstallForm;
}

// The last page after a good installation: where the help is, and how to start using Vandrel, with the
// installation's own folders; "Print" prints the instructions, "Finish" ends the setup.
class TGoodInstallForm : public TBaseInstallForm
{
    Q_OBJECT
public:
    explicit TGoodInstallForm(QWidget *parent = nullptr);
    ~TGoodInstallForm() override;

    void initializePage() override;
    // The first page after copying and the last: no "< Previous", "Finish" in the place of "Next >".
    QList<QWizard::WizardButton> Buttons() const override;
    QWizard::WizardButton ForwardButton() const override { return QWizard::FinishButton; }
    const QTextDocument *PrintedText() const override;

private:
    std::unique_ptr<Ui::TGoodInstallForm> ui;
};
