// installer/SetupWizard.cpp
#include "installer/SetupWizard.h"

#include "installer/CopyJob.h"
#include "installer/PrintText.h"
#include "installer/TBadInstallForm.h"
#include "installer/TCopyProgressForm.h"
#include "installer/TDestinationForm.h"
#include "installer/TGoodInstallForm.h"
#include "installer/TLicenseForm.h"
#include "installer/TProgramMenuForm.h"
#include "installer/TWelcomeForm.h"

#include <QAbstractButton>
#include <QDir>
#include <QIcon>

#include <unistd.h>

// The setup's pictures and texts live in the library the programs link, whose resources are brought in
// by hand (at global scope, as the resource's name is).
static void initialiseSetupResources()
{
    Q_INIT_RESOURCE(Setup);
}

namespace {

// The theme picture at the left of every page.
QPixmap themePicture()
{
    QIcon picture(QStringLiteral(":/setup/theme.svg"));
    return picture.pixmap(QSize(164, 314));
}

} // namespace

SetupWizard::SetupWizard(SetupPayload payload, QWidget *parent)
    : QWizard(parent), FPayload(std::move(payload))
{
    initialiseSetupResources();
    setObjectName(QStringLiteral("VandrelSetup"));
    // The classic style shows the picture beside every page, not only the first and last.
    setWizardStyle(QWizard::ClassicStyle);
    setPixmap(QWizard::WatermarkPixmap, themePicture());
    setOption(QWizard::HaveCustomButton1, true);
    setButtonText(QWizard::BackButton, QStringLiteral("< Previous"));
    setButtonText(QWizard::NextButton, QStringLiteral("Next >"));
    setButtonText(QWizard::CommitButton, QStringLiteral("Next >"));
    setButtonText(QWizard::CancelButton, QStringLiteral("Cancel"));
    setButtonText(QWizard::FinishButton, QStringLiteral("Finish"));
    setButtonText(QWizard::CustomButton1, QStringLiteral("Print"));
    button(QWizard::CustomButton1)->setObjectName(QStringLiteral("PrintButton"));

    setPage(WelcomePage, new TWelcomeForm);
    setPage(LicensePage, new TLicenseForm);
    setPage(DestinationPage, new TDestinationForm);
    setPage(ProgramMenuPage, new TProgramMenuForm);
    setPage(CopyPage, new TCopyProgressForm);
    setPage(GoodInstallPage, new TGoodInstallForm);
    setPage(BadInstallPage, new TBadInstallForm);
    setStartId(WelcomePage);
    FPrefix = DefaultPrefix();

    connect(this, &QWizard::currentIdChanged, this, &SetupWizard::pageShown);
    connect(this, &QWizard::customButtonClicked, this, [this](int which) {
        if (which == QWizard::CustomButton1)
            printPage();
    });
    resize(minimumSizeHint().expandedTo(QSize(640, 440)));
}

SetupWizard::~SetupWizard() = default;

QString SetupWizard::DefaultPrefix()
{
    return ::geteuid() == 0 ? QStringLiteral("/opt/vandrel") : QDir::homePath() + QStringLiteral("/.local");
}

QString SetupWizard::MenuFolderName() const
{
    return QDir(FPlan.menuFolder()).dirName();
}

void SetupWizard::StartCopy()
{
    FJob = std::make_unique<CopyJob>(FPlan);
}

bool SetupWizard::Installed() const
{
    return FJob && FJob->state() == CopyJob::Done;
}

void SetupWizard::reject()
{
    // Cancel while copying: everything copied so far is taken back before the window closes.
    if (FJob)
        FJob->cancel();
    QWizard::reject();
}

TBaseInstallForm *SetupWizard::currentForm() const
{
    return qobject_cast<TBaseInstallForm *>(currentPage());
}

void SetupWizard::pageShown(int id)
{
    TBaseInstallForm *form = currentForm();
    if (id < 0 || !form)
        return;
    // Each page is a dialog of its own to the user: its caption is the window's, its buttons its own.
    setWindowTitle(form->title());
    setButtonLayout(form->Buttons());
    if (QAbstractButton *forward = button(form->ForwardButton()); forward && forward->isVisible())
        forward->setFocus();
}

void SetupWizard::printPage()
{
    if (const TBaseInstallForm *form = currentForm(); form && form->PrintedText())
        setupPrintText(this, *form->PrintedText(), form->title());
}
