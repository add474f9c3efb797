// installer/TCopyProgressForm.cpp
#include "installer/TCopyProgressForm.h"

#include "installer/CopyJob.h"
#include "installer/SetupWizard.h"
#include "ui_TCopyProgressForm.h"

#include <QDir>

TCopyProgressForm::TCopyProgressForm(QWidget *parent)
    : TBaseInstallForm(parent), ui(std::make_unique<Ui::TCopyProgressForm>())
{
    ui->setupUi(this);
    // There is no way back once files are being copied.
    setCommitPage(true);
    // A zero interval runs a step whenever the event loop is idle, so the window repaints and
    // Cancel can be clicked between steps.
    FTimer.setInterval(0);
    connect(&FTimer, &QTimer::timeout, this, &TCopyProgressForm::copyStep);
}

TCopyProgressForm::~TCopyProgressForm() = default;

void TCopyProgressForm::initializePage()
{
    // The job is made here, so nothing is written before the copying page shows.
    Setup()->StartCopy();
    ui->CopyProgress->setRange(0, 1000);
    ui->CopyProgress->setValue(0);
    FTimer.start();
}

void TCopyProgressForm::copyStep()
{
    CopyJob *job = Setup()->Job();
    if (!job) {
        FTimer.stop();
        return;
    }
    const bool more = job->step(FStepBytes);
    // Clamped to 1 so an empty plan cannot divide by zero; e.g. 3 MB done of 12 MB shows 250 of
    // 1000.
    const qint64 total = qMax<qint64>(1, job->plan().totalBytes());
    ui->CopyProgress->setValue(int(1000 * job->bytesDone() / total));
    // Any index outside the groups, such as -1, is shown as the menu-entry stage.
    const int group = job->currentGroup();
    const auto &groups = job->plan().payload().groups;
    ui->GroupLabel->setText(
        group >= 0 && group < groups.size()
            ? QStringLiteral("Installing %1: %2").arg(groups[group].name, groups[group].description)
            : QStringLiteral("Making the program-menu entries"));
    ui->FileLabel->setText(QDir::toNativeSeparators(job->currentTarget()));
    if (more)
        return;
    FTimer.stop();
    // The job has left Copying, so isComplete has changed and the wizard is told before it moves
    // on.
    emit completeChanged();
    // A cancelled job stays on this page, as reject() is already closing the window.
    if (job->state() != CopyJob::Cancelled)
        wizard()->next();
}

bool TCopyProgressForm::isComplete() const
{
    const CopyJob *job = Setup() ? Setup()->Job() : nullptr;
    return job && job->state() != CopyJob::Copying;
}

int TCopyProgressForm::nextId() const
{
    // Installed() is true only for a job in state Done, so a failed or cancelled copy leads to the
    // failure page.
    return Setup()->Installed() ? SetupWizard::GoodInstallPage : SetupWizard::BadInstallPage;
}

QList<QWizard::WizardButton> TCopyProgressForm::Buttons() const
{
    return {QWizard::Stretch, QWizard::CancelButton};
}
