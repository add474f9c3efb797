// installer/TBadInstallForm.cpp
#include "installer/TBadInstallForm.h"

#include "installer/CopyJob.h"
#include "installer/SetupWizard.h"
#include "ui_TBadInstallForm.h"

TBadInstallForm::TBadInstallForm(QWidget *parent)
    : TBaseInstallForm(parent), ui(std::make_unique<Ui::TBadInstallForm>())
{
    ui->setupUi(this);
    setFinalPage(true);
}

TBadInstallForm::~TBadInstallForm() = default;

void TBadInstallForm::initializePage()
{
    // Job() is null when no copy was started; then the reason stays empty and the text that
    // nothing was left behind is shown.
    const CopyJob *job = Setup()->Job();
    ui->ReasonLabel->setText(job ? job->error().toHtmlEscaped() : QString());
    // The left-behind files are joined with commas and escaped, as are the reason and the prefix,
    // since the labels may render their text as rich text.
    if (job && !job->leftBehind().isEmpty()) {
        ui->RolledBackLabel->setText(
            QStringLiteral(
                "The files copied so far have been removed, except for these, which other programs "
                "changed meanwhile: %1")
                .arg(job->leftBehind().join(QStringLiteral(", ")).toHtmlEscaped()));
    } else {
        ui->RolledBackLabel->setText(
            QStringLiteral("The files copied so far have been removed again: nothing of "
                           "Vandrel was left in %1.")
                .arg(Setup()->Prefix().toHtmlEscaped()));
    }
}

QList<QWizard::WizardButton> TBadInstallForm::Buttons() const
{
    // Only Finish: a copy that ended leaves no earlier page to go back to.
    return {QWizard::Stretch, QWizard::FinishButton};
}
