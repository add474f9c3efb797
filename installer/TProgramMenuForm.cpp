// installer/TProgramMenuForm.cpp
#include "installer/TProgramMenuForm.h"

#include "installer/DesktopEntries.h"
#include "installer/PathChecks.h"
#include "installer/SetupWizard.h"
#include "ui_TProgramMenuForm.h"

#include <QDir>

TProgramMenuForm::TProgramMenuForm(QWidget *parent)
    : TBaseInstallForm(parent), ui(std::make_unique<Ui::TProgramMenuForm>())
{
    ui->setupUi(this);
    ui->FolderEdit->setText(QStringLiteral("Vandrel"));
    // Choosing a listed folder copies its name into the edit; the empty text sent when the list is
    // cleared is ignored, so the typed name stays.
    connect(ui->ExistingFolders, &QListWidget::currentTextChanged, this, [this](const QString &folder) {
        if (!folder.isEmpty())
            ui->FolderEdit->setText(folder);
    });
    // Any edit clears the refusal validatePage showed and shows the new full path at once.
    connect(ui->FolderEdit, &QLineEdit::textChanged, this, [this] {
        ShowProblem({});
        showMenuPath();
    });
}

TProgramMenuForm::~TProgramMenuForm() = default;

QString TProgramMenuForm::menuRoot() const
{
    return desktopMenuRoot(Setup()->Prefix());
}

void TProgramMenuForm::initializePage()
{
    ui->ExistingFolders->clear();
    // Only folders directly under the menu root, sorted by name; the list is refilled each time
    // the page is entered.
    ui->ExistingFolders->addItems(QDir(menuRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
    showMenuPath();
    ShowProblem({});
}

void TProgramMenuForm::showMenuPath()
{
    ui->MenuPathLabel->setText(QStringLiteral("The entries go to %1")
                                   .arg(QDir(menuRoot()).filePath(ui->FolderEdit->text().trimmed())));
}

bool TProgramMenuForm::validatePage()
{
    const QString name = ui->FolderEdit->text().trimmed();
    // The name is trimmed first; a name with / would reach deeper than one folder, and "." or ".."
    // would name the root or its parent.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
        || name == QLatin1String("..")) {
        ShowProblem(QStringLiteral("Type a folder name, without /."));
        return false;
    }
    const QString folder = QDir(menuRoot()).filePath(name);
    if (const QString problem = setupFolderProblem(folder); !problem.isEmpty()) {
        ShowProblem(problem);
        return false;
    }
    // The plan is made from the checked folder and stored in the wizard only after its menu
    // entries show no clash; a refused page leaves the stored plan as it was.
    InstallPlan plan = InstallPlan::make(Setup()->Payload(), Setup()->Prefix(), folder);
    if (const QStringList obstacles = plan.menuObstacles(5); !obstacles.isEmpty()) {
        ShowProblem(
            QStringLiteral("The folder %1 holds entries of the same names already:\n%2\nChoose another "
                           "folder.")
                .arg(name, obstacles.join(QLatin1Char('\n'))));
        return false;
    }
    Setup()->SetPlan(std::move(plan));
    return true;
}
