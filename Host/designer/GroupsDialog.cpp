// Host/designer/GroupsDialog.cpp
//
// The dialog edits a list of settings, not the report, so that Cancel needs nothing undone.
#include "Host/designer/GroupsDialog.h"

#include "ui_GroupsDialog.h"

#include "Host/designer/DesignClipboard.h"
#include "Host/report/Band.h"
#include "Host/report/Group.h"
#include "Host/report/Report.h"

// FGroups copies each report group's settings along with a pointer to that group; added entries
// carry no group. FShownRow is the row the controls show and that storeGroup writes back to. Each
// row change stores first, then holds FShownRow at -1 while the controls are refilled, so the
// toggled and text signals fired by refilling store nothing.
TppGroupsDialog::TppGroupsDialog(TppReport *report, const QStringList &fieldNames, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TppGroupsDialog>())
{
    ui->setupUi(this);
    ui->BreakFieldCombo->addItems(fieldNames);
    for (TppGroup *group : report->Groups()) {
        FGroups.append({group, group->BreakName(), group->NewPage(), group->ResetPageNo(),
                        group->KeepTogether(), group->ReprintOnSubsequentPage()});
    }
    connect(ui->GroupList, &QListWidget::currentRowChanged, this, &TppGroupsDialog::showGroup);
    // The current row is stored before the list changes. The new entry starts on the first field,
    // or an empty name when there are no fields. Selecting the new last row then shows it through
    // currentRowChanged.
    connect(ui->AddButton, &QPushButton::clicked, this, [this] {
        storeGroup();
        TppGroupSettings added;
        added.breakName = ui->BreakFieldCombo->count() > 0 ? ui->BreakFieldCombo->itemText(0) : QString();
        FGroups.append(added);
        FShownRow = -1;
        refreshList();
        ui->GroupList->setCurrentRow(static_cast<int>(FGroups.size()) - 1);
        ui->BreakFieldCombo->setFocus();
    });
    // FShownRow is cleared before the rebuild, so the removed row's controls are never stored into
    // its neighbour. The same index stays selected, or the new last row: removing row 2 of 3
    // selects min(2, 1) = 1.
    connect(ui->RemoveButton, &QPushButton::clicked, this, [this] {
        const int row = ui->GroupList->currentRow();
        if (row < 0)
            return;
        FGroups.removeAt(row);
        FShownRow = -1;
        refreshList();
        ui->GroupList->setCurrentRow(std::min(row, static_cast<int>(FGroups.size()) - 1));
    });
    for (QCheckBox *check : {ui->NewPageCheck, ui->ResetPageNoCheck, ui->KeepTogetherCheck, ui->ReprintCheck})
        connect(check, &QCheckBox::toggled, this, &TppGroupsDialog::storeGroup);
    // Only the shown row's label is updated, so typing renames the list entry as it goes without
    // rebuilding the list.
    connect(ui->BreakFieldCombo, &QComboBox::currentTextChanged, this, [this] {
        storeGroup();
        if (FShownRow >= 0)
            ui->GroupList->item(FShownRow)->setText(
                QStringLiteral("Group on %1").arg(FGroups.at(FShownRow).breakName));
    });
    refreshList();
    ui->GroupList->setCurrentRow(FGroups.isEmpty() ? -1 : 0);
    // showGroup is called directly so the controls match the selection even when no row change is
    // signalled. With no groups this is showGroup(-1), which disables the settings and Remove.
    showGroup(ui->GroupList->currentRow());
}

TppGroupsDialog::~TppGroupsDialog() = default;

void TppGroupsDialog::refreshList()
{
    // With signals blocked, clearing and refilling never calls showGroup with rows that are only
    // half rebuilt.
    const QSignalBlocker blocker(ui->GroupList);
    ui->GroupList->clear();
    for (const TppGroupSettings &group : std::as_const(FGroups))
        ui->GroupList->addItem(QStringLiteral("Group on %1").arg(group.breakName));
}

void TppGroupsDialog::showGroup(int row)
{
    storeGroup();
    FShownRow = -1;
    // A row out of range, such as -1 for no selection, shows default settings with the controls
    // disabled.
    const bool shown = row >= 0 && row < FGroups.size();
    ui->SettingsGroup->setEnabled(shown);
    ui->RemoveButton->setEnabled(shown);
    const TppGroupSettings group = shown ? FGroups.at(row) : TppGroupSettings();
    ui->BreakFieldCombo->setEditText(group.breakName);
    ui->NewPageCheck->setChecked(group.newPage);
    ui->ResetPageNoCheck->setChecked(group.resetPageNo);
    ui->KeepTogetherCheck->setChecked(group.keepTogether);
    ui->ReprintCheck->setChecked(group.reprintOnSubsequentPage);
    FShownRow = shown ? row : -1;
}

void TppGroupsDialog::storeGroup()
{
    if (FShownRow < 0 || FShownRow >= FGroups.size())
        return;
    TppGroupSettings &group = FGroups[FShownRow];
    group.breakName = ui->BreakFieldCombo->currentText().trimmed();
    group.newPage = ui->NewPageCheck->isChecked();
    group.resetPageNo = ui->ResetPageNoCheck->isChecked();
    group.keepTogether = ui->KeepTogetherCheck->isChecked();
    group.reprintOnSubsequentPage = ui->ReprintCheck->isChecked();
}

// Groups missing from settings are deleted together with their header and footer bands. Entries
// without a group get a new group that uses the report's pipeline, plus a header and a footer
// band, each named uniquely under root. Every group then takes its settings and is moved to the
// end of the report's components in list order, so the list [B, A] leaves B before A.
void ppApplyGroupSettings(TppReport *report, const QList<TppGroupSettings> &settings, TComponent *root)
{
    QList<TppGroup *> kept;
    for (const TppGroupSettings &setting : settings) {
        if (setting.group)
            kept.append(setting.group);
    }
    for (TppGroup *group : report->Groups()) {
        if (kept.contains(group))
            continue;
        delete group->HeaderBand();
        delete group->FooterBand();
        delete group;
    }
    for (const TppGroupSettings &setting : settings) {
        TppGroup *group = setting.group;
        if (!group) {
            group = new TppGroup(report);
            group->SetName(ppUniqueComponentName(&TppGroup::staticMetaObject, root));
            group->SetDataPipeline(report->DataPipeline());
            auto *header = new TppGroupHeaderBand(report);
            header->SetName(ppUniqueComponentName(&TppGroupHeaderBand::staticMetaObject, root));
            header->SetGroup(group);
            auto *footer = new TppGroupFooterBand(report);
            footer->SetName(ppUniqueComponentName(&TppGroupFooterBand::staticMetaObject, root));
            footer->SetGroup(group);
        }
        group->SetBreakName(setting.breakName);
        group->SetNewPage(setting.newPage);
        group->SetResetPageNo(setting.resetPageNo);
        group->SetKeepTogether(setting.keepTogether);
        group->SetReprintOnSubsequentPage(setting.reprintOnSubsequentPage);
        // Groups nest in the order the report owns them.
        group->SetComponentIndex(report->ComponentCount());
    }
}
