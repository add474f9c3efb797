// installer/TLicenseForm.cpp
#include "installer/TLicenseForm.h"

#include "ui_TLicenseForm.h"

#include <QFile>

TLicenseForm::TLicenseForm(QWidget *parent)
    : TBaseInstallForm(parent), ui(std::make_unique<Ui::TLicenseForm>())
{
    ui->setupUi(this);
    // The forward button reads "I Agree >", so moving on is the act of accepting.
    setButtonText(QWizard::NextButton, QStringLiteral("I Agree >"));
    QFile license(QStringLiteral(":/setup/LICENSE"));
    // Without the resource the text box stays empty.
    if (!license.open(QIODevice::ReadOnly))
        return;
    // The file keeps its lines short for terminals; here each paragraph flows to the box's width.
    QStringList paragraphs = QString::fromUtf8(license.readAll()).trimmed().split(QStringLiteral("\n\n"));
    // Example: "a\nb\n\nc" splits into "a\nb" and "c" and joins back as "a b\n\nc"; trimming first
    // keeps a final line break from turning into a trailing space.
    for (QString &paragraph : paragraphs)
        paragraph.replace(QLatin1Char('\n'), QLatin1Char(' '));
    ui->LicenseText->setPlainText(paragraphs.join(QStringLiteral("\n\n")));
}

TLicenseForm::~TLicenseForm() = default;

QList<QWizard::WizardButton> TLicenseForm::Buttons() const
{
    // The stretch keeps CustomButton1 at the left, apart from the navigation buttons.
    return {QWizard::CustomButton1, QWizard::Stretch, QWizard::BackButton, QWizard::NextButton,
            QWizard::CancelButton};
}

const QTextDocument *TLicenseForm::PrintedText() const
{
    return ui->LicenseText->document();
}
