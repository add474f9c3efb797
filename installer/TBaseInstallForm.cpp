// installer/TBaseInstallForm.cpp
#include "installer/TBaseInstallForm.h"

#include "installer/SetupWizard.h"

#include <QLabel>

TBaseInstallForm::TBaseInstallForm(QWidget *parent) : QWizardPage(parent) { }

QList<QWizard::WizardButton> TBaseInstallForm::Buttons() const
{
    return {QWizard::Stretch, QWizard::BackButton, QWizard::NextButton, QWizard::CancelButton};
}

// Null while the page is not in a SetupWizard; the pages call it only once they belong to one.
SetupWizard *TBaseInstallForm::Setup() const
{
    return qobject_cast<SetupWizard *>(wizard());
}

void TBaseInstallForm::ShowProblem(const QString &problem)
{
    // A page without a ProblemLabel ignores the call; an empty problem hides the label rather than
    // leaving an empty line.
    if (auto *label = findChild<QLabel *>(QStringLiteral("ProblemLabel"))) {
        label->setText(problem);
        label->setVisible(!problem.isEmpty());
    }
}
