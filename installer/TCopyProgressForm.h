// installer/TCopyProgressForm.h
#pragma once
#include "installer/TBaseInstallForm.h"

#include <QTimer>

#include <memory>

namespace Ui {
class TCopyProgressForm;
}

// Copies the files, showing the group and file under way and how much is done. The copy goes in steps
// between which the window stays responsive; when it ends the setup moves on by itself, to setup
// complete or to the failure page.
class TCopyProgressForm : public TBaseInstallForm
{
    Q_OBJECT
public:
    explicit TCopyProgressForm(QWidget *parent = nullptr);
    ~TCopyProgressForm() override;

    void initializePage() override;
    bool isComplete() const override;
    int nextId() const override;
    QList<QWizard::WizardButton> Buttons() const override;
    QWizard::WizardButton ForwardButton() const override { return QWizard::CancelButton; }

    // How much one step copies; small in tests, to watch the copy under way.
    void SetStepBytes(qint64 bytes) { FStepBytes = bytes; }

private:
    void copyStep();

    std::unique_ptr<Ui::TCopyProgressForm> ui;
    QTimer FTimer;
    qint64 FStepBytes = 8 << 20;
};
