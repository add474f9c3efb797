// Host/designer/TemplateListDialog.cpp
#include "Host/designer/TemplateListDialog.h"

#include "ui_TemplateListDialog.h"

#include <QPushButton>

TppTemplateListDialog::TppTemplateListDialog(Purpose purpose, const QStringList &names,
                                             const QString &current, QWidget *parent)
    : QDialog(parent), FPurpose(purpose), FNames(names), ui(std::make_unique<Ui::TppTemplateListDialog>())
{
    ui->setupUi(this);
    setWindowTitle(purpose == Open ? QStringLiteral("Open Template") : QStringLiteral("Save Template As"));
    ui->Templates->addItems(names);
    // Choosing a name copies it into the name edit, which calls updateOk. The edit is hidden when
    // opening but still carries the choice, since ChosenName reads it.
    connect(ui->Templates, &QListWidget::currentTextChanged, ui->NameEdit, &QLineEdit::setText);
    connect(ui->Templates, &QListWidget::itemActivated, this, [this] {
        // A double click accepts only a name the OK button would accept.
        if (ui->Buttons->button(QDialogButtonBox::Ok)->isEnabled())
            accept();
    });
    connect(ui->NameEdit, &QLineEdit::textChanged, this, &TppTemplateListDialog::updateOk);
    // Opening takes only a name the table has; the name is then chosen from the list alone.
    ui->NameLabel->setVisible(purpose == Save);
    ui->NameEdit->setVisible(purpose == Save);
    // current is chosen in the list when listed; when opening, otherwise the first row, whose name
    // then goes into the edit through the signal above.
    const QList<QListWidgetItem *> currentItems = ui->Templates->findItems(current, Qt::MatchExactly);
    if (!currentItems.isEmpty())
        ui->Templates->setCurrentItem(currentItems.first());
    else if (purpose == Open && ui->Templates->count() > 0)
        ui->Templates->setCurrentRow(0);
    // A non-empty current is then what the name edit shows, even when the list does not hold it.
    if (!current.isEmpty())
        ui->NameEdit->setText(current);
    if (purpose == Save)
        ui->NameEdit->setFocus();
    else
        ui->Templates->setFocus();
    updateOk();
}

TppTemplateListDialog::~TppTemplateListDialog() = default;

QString TppTemplateListDialog::ChosenName() const
{
    return ui->NameEdit->text().trimmed();
}

void TppTemplateListDialog::updateOk()
{
    const QString name = ChosenName();
    // Saving takes any name that is not blank after trimming; opening takes only an exact,
    // case-sensitive match of a listed name.
    const bool usable = FPurpose == Save ? !name.isEmpty() : FNames.contains(name);
    ui->Buttons->button(QDialogButtonBox::Ok)->setEnabled(usable);
}
