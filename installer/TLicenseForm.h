// installer/TLicenseForm.h
#pragma once
#include "installer/TBaseInstallForm.h"

#include <memory>

namespace Ui {
class TLicenseForm;
}

// The licence agreement, the text of the LICENSE file installed with the documents; "I Agree >" moves
// on, "Print" prints it.
class TLicenseForm : public TBaseInstallForm
{
    Q_OBJECT
public:
    explicit TLicenseForm(QWidget *parent = nullptr);
    ~TLicenseForm() override;

    QList<QWizard::WizardButton> Buttons() const override;
    const QTextDocument *PrintedText() const override;

private:
    std::unique_ptr<Ui::TLicenseForm> ui;
};
