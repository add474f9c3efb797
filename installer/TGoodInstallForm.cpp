// installer/TGoodInstallForm.cpp
#include "installer/TGoodInstallForm.h"

#include "installer/SetupWizard.h"
#include "ui_TGoodInstallForm.h"

#include <QFile>

TGoodInstallForm::TGoodInstallForm(QWidget *parent)
    : TBaseInstallForm(parent), ui(std::make_unique<Ui::TGoodInstallForm>())
{
    ui->setupUi(this);
    // Marked final so the wizard offers Finish on this page, in step with the FinishButton that
    // Buttons() and ForwardButton() name.
    setFinalPage(true);
}

TGoodInstallForm::~TGoodInstallForm() = default;

void TGoodInstallForm::initializePage()
{
    const QString menu = Setup()->MenuFolderName();
    // Both folders are HTML-escaped before use, so a name holding <, > or & is shown as typed
    // rather than read as markup.
    ui->InstalledLabel->setText(
        QStringLiteral("Vandrel has been properly installed in %1. You will find its help "
                       "in the program menu, in the folder %2, entry Vandrel Help.")
            .arg(Setup()->Prefix().toHtmlEscaped(), menu.toHtmlEscaped()));
    // The getting-started page comes from the program's resources; each {PREFIX} and {MENU} in it
    // is replaced by this installation's folders.
    QFile text(QStringLiteral(":/setup/GettingStarted.html"));
    text.open(QIODevice::ReadOnly);
    QString html = QString::fromUtf8(text.readAll());
    html.replace(QLatin1String("{PREFIX}"), Setup()->Prefix().toHtmlEscaped());
    html.replace(QLatin1String("{MENU}"), menu.toHtmlEscaped());
    ui->Instructions->setHtml(html);
}

QList<QWizard::WizardButton> TGoodInstallForm::Buttons() const
{
    return {QWizard::CustomButton1, QWizard::Stretch, QWizard::FinishButton};
}

const QTextDocument *TGoodInstallForm::PrintedText() const
{
    return ui->Instructions->document();
}
