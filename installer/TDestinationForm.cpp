// installer/TDestinationForm.cpp
#include "installer/TDestinationForm.h"

#include "installer/DesktopEntries.h"
#include "installer/PathChecks.h"
#include "installer/SetupWizard.h"
#include "ui_TDestinationForm.h"

#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QStorageInfo>

TDestinationForm::TDestinationForm(QWidget *parent)
    : TBaseInstallForm(parent), ui(std::make_unique<Ui::TDestinationForm>())
{
    ui->setupUi(this);
    connect(ui->BrowseButton, &QPushButton::clicked, this, &TDestinationForm::browse);
    // Editing clears an earlier message, so it never describes text that has since changed.
    connect(ui->DestinationEdit, &QLineEdit::textEdited, this, [this] { ShowProblem({}); });
}

TDestinationForm::~TDestinationForm() = default;

void TDestinationForm::initializePage()
{
    ui->DestinationEdit->setText(Setup()->Prefix());
    // A plan with an empty menu root, used here only for its total size.
    const InstallPlan plan = InstallPlan::make(Setup()->Payload(), Setup()->Prefix(), QString());
    ui->SpaceLabel->setText(
        QStringLiteral("Space needed: %1.").arg(QLocale().formattedDataSize(plan.totalBytes())));
    ShowProblem({});
}

void TDestinationForm::browse()
{
    // The dialog opens on the nearest folder that exists: one it cannot show would offer a name it cannot
    // choose.
    QString start = setupAbsoluteFolder(ui->DestinationEdit->text());
    // An empty or relative text opens the dialog in the home folder.
    if (start.isEmpty())
        start = QDir::homePath();
    // Walks up one level at a time, e.g. /opt/vandrel/new to /opt/vandrel to /opt, stopping at
    // "/".
    while (!QFileInfo(start).isDir() && start != QLatin1String("/"))
        start = QFileInfo(start).absolutePath();
    const QString chosen
        = QFileDialog::getExistingDirectory(this, QStringLiteral("Destination Folder"), start);
    if (!chosen.isEmpty()) {
        // Shown with native separators; validatePage turns the text back into a clean absolute
        // path.
        ui->DestinationEdit->setText(QDir::toNativeSeparators(chosen));
        ShowProblem({});
    }
}

bool TDestinationForm::validatePage()
{
    // The text is read again on Next, so whatever was typed or chosen last is what gets checked.
    const QString prefix = setupAbsoluteFolder(ui->DestinationEdit->text());
    const QString problem = prefix.isEmpty()
        ? QStringLiteral(
            "Type the full path of the folder to install into, starting with / (or ~ for your home "
            "folder).")
        : problemWith(prefix);
    ShowProblem(problem);
    if (!problem.isEmpty())
        return false;
    // Stored only after every check has passed; a refused folder leaves the earlier prefix in
    // place.
    Setup()->SetPrefix(prefix);
    return true;
}

QString TDestinationForm::problemWith(const QString &prefix) const
{
    // The checks run in turn: the name and writability, then the plan, then existing files in the
    // way, then free space; the first problem found is the one shown.
    if (const QString problem = setupFolderProblem(prefix); !problem.isEmpty())
        return problem;
    const InstallPlan plan = InstallPlan::make(Setup()->Payload(), prefix, desktopMenuRoot(prefix));
    if (!plan.problem().isEmpty())
        return plan.problem();
    // The menu entries are checked with the menu folder's name, on the next page.
    if (const QStringList obstacles = plan.obstacles(5); !obstacles.isEmpty()) {
        // The obstacles are listed one per line below the folder's name.
        return QStringLiteral(
                   "The folder %1 is in the way of the installation:\n%2\nIf an earlier Vandrel is "
                   "installed there, uninstall it first; or choose another folder.")
            .arg(prefix, obstacles.join(QLatin1Char('\n')));
    }
    // setupFolderProblem already accepted prefix, so this walk ends at its nearest existing
    // folder, at "/" at the latest.
    QString existing = prefix;
    while (!QFileInfo::exists(existing))
        existing = QFileInfo(existing).absolutePath();
    const QStorageInfo storage(existing);
    // When the storage cannot be read, the room check is skipped instead of refusing the folder.
    if (storage.isValid() && storage.bytesAvailable() < plan.totalBytes()) {
        return QStringLiteral("There is not enough room in %1: the installation needs %2, and %3 are free.")
            .arg(prefix, QLocale().formattedDataSize(plan.totalBytes()),
                 QLocale().formattedDataSize(storage.bytesAvailable()));
    }
    return {};
}
