// Host/designer/TemplateTableDialog.cpp
//
// The last table used is remembered, since a shop keeps its templates in one place.
#include "Host/designer/TemplateTableDialog.h"

#include "ui_TemplateTableDialog.h"

#include "Host/data/SqlDataSet.h"
#include "Host/template/TemplateTable.h"

#include <QFileDialog>
#include <QPushButton>
#include <QSettings>

namespace {
// The QSettings group of this dialog's values; they are written only when the dialog is accepted.
const char SettingsGroup[] = "Designer/TemplateTable";
}

TppTemplateTableDialog::TppTemplateTableDialog(Purpose purpose, QWidget *parent)
    : QDialog(parent), FPurpose(purpose), ui(std::make_unique<Ui::TppTemplateTableDialog>())
{
    ui->setupUi(this);
    setWindowTitle(purpose == Open ? QStringLiteral("Open from Template Table")
                                   : QStringLiteral("Save to Template Table"));
    QSettings settings;
    settings.beginGroup(QLatin1String(SettingsGroup));
    ui->DatabaseEdit->setText(settings.value(QStringLiteral("Database")).toString());
    // Table and fields default to "Templates", "Name" and "Template"; the database and template
    // name have no default, so on first use OK starts disabled.
    ui->TableEdit->setText(settings.value(QStringLiteral("Table"), QStringLiteral("Templates")).toString());
    ui->NameFieldEdit->setText(
        settings.value(QStringLiteral("NameField"), QStringLiteral("Name")).toString());
    ui->TemplateFieldEdit->setText(
        settings.value(QStringLiteral("TemplateField"), QStringLiteral("Template")).toString());
    ui->TemplateNameEdit->setText(settings.value(QStringLiteral("Name")).toString());
    connect(ui->BrowseButton, &QPushButton::clicked, this, &TppTemplateTableDialog::browse);
    for (QLineEdit *edit :
         {ui->DatabaseEdit, ui->TableEdit, ui->NameFieldEdit, ui->TemplateFieldEdit, ui->TemplateNameEdit})
        connect(edit, &QLineEdit::textChanged, this, &TppTemplateTableDialog::updateOk);
    connect(this, &QDialog::accepted, this, [this] {
        QSettings settings;
        settings.beginGroup(QLatin1String(SettingsGroup));
        // Stored as typed, untrimmed; Settings uses the trimmed values.
        settings.setValue(QStringLiteral("Database"), ui->DatabaseEdit->text());
        settings.setValue(QStringLiteral("Table"), ui->TableEdit->text());
        settings.setValue(QStringLiteral("NameField"), ui->NameFieldEdit->text());
        settings.setValue(QStringLiteral("TemplateField"), ui->TemplateFieldEdit->text());
        settings.setValue(QStringLiteral("Name"), ui->TemplateNameEdit->text());
    });
    updateOk();
}

TppTemplateTableDialog::~TppTemplateTableDialog() = default;

void TppTemplateTableDialog::browse()
{
    // Opening picks an existing file; saving may name a new one, and an existing file is taken
    // without an overwrite question.
    const QString path = FPurpose == Open
        ? QFileDialog::getOpenFileName(this, QStringLiteral("Database"), ui->DatabaseEdit->text())
        : QFileDialog::getSaveFileName(this, QStringLiteral("Database"), ui->DatabaseEdit->text(), QString(),
                                       nullptr, QFileDialog::DontConfirmOverwrite);
    // Cancelling returns an empty path, which keeps the old one.
    if (!path.isEmpty())
        ui->DatabaseEdit->setText(path);
}

void TppTemplateTableDialog::updateOk()
{
    // All five edits must be non-blank after trimming.
    const bool complete = !ui->DatabaseEdit->text().trimmed().isEmpty()
        && !ui->TableEdit->text().trimmed().isEmpty() && !ui->NameFieldEdit->text().trimmed().isEmpty()
        && !ui->TemplateFieldEdit->text().trimmed().isEmpty()
        && !ui->TemplateNameEdit->text().trimmed().isEmpty();
    ui->Buttons->button(QDialogButtonBox::Ok)->setEnabled(complete);
}

std::unique_ptr<TppTemplateDatabaseSettings> TppTemplateTableDialog::Settings()
{
    // Each call replaces FDatabase, and the returned settings hold only a raw pointer to it: the
    // dialog must outlive them, and a second call leaves the first result's pointer dangling.
    FDatabase = std::make_unique<TSqlDatabase>();
    FDatabase->SetDatabaseName(ui->DatabaseEdit->text().trimmed());
    // Reading a template never writes the database or creates a missing one.
    FDatabase->SetReadOnly(FPurpose == Open);
    auto settings = std::make_unique<TppTemplateDatabaseSettings>();
    settings->SetDatabase(FDatabase.get());
    settings->SetTableName(ui->TableEdit->text().trimmed());
    settings->SetNameField(ui->NameFieldEdit->text().trimmed());
    settings->SetTemplateField(ui->TemplateFieldEdit->text().trimmed());
    settings->SetName(ui->TemplateNameEdit->text().trimmed());
    return settings;
}
