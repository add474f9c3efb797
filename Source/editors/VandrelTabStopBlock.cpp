// Source/editors/VandrelTabStopBlock.cpp
//
// The tab-stop block: the list is the component's tab stops, written back whole after every change.
#include "Source/editors/VandrelTabStopBlock.h"

#include "Source/components/VandrelControls.h"
#include "Source/controls/VandrelSupportControls.h"
#include "ui_VandrelTabStopBlock.h"

TVandrelTabStopBlock::TVandrelTabStopBlock(QWidget *parent)
    : TVandrelEditorBlock(parent), ui(std::make_unique<Ui::TVandrelTabStopBlock>())
{
    ui->setupUi(this);
    ui->aTabStopSetter->SetNumericEdit(ui->aTabStop);
    connect(ui->aTabStop, &QLineEdit::textChanged, this, &TVandrelTabStopBlock::SyncState);
    connect(ui->aTabStopSetter, &TQxNumericSpinner::Clicked, this, &TVandrelTabStopBlock::SyncState);
    connect(ui->TabStops, &QListWidget::itemClicked, this, &TVandrelTabStopBlock::TabStopsClick);
    connect(ui->btnAdd, &QPushButton::clicked, this, &TVandrelTabStopBlock::btnAddClick);
    connect(ui->btnRemove, &QPushButton::clicked, this, &TVandrelTabStopBlock::btnRemoveClick);
}

TVandrelTabStopBlock::~TVandrelTabStopBlock() = default;

void TVandrelTabStopBlock::Refresh()
{
    auto *text = qobject_cast<TQxCustomText *>(Component());
    if (!text)
        return;
    const TppUnitType unit = text->Units();
    const QStringList stops = text->GetTabStops();
    ui->TabStops->clear();
    ui->TabStops->addItems(stops);
    qxApplyUnitToMeasure(ui->aTabStop, ui->aTabStopSetter, true, unit);
    ui->aTabStopSetter->SetCurValue(0);
    ui->lbTSUnits->setText(qxUnitName(unit));
    SyncState();
}

void TVandrelTabStopBlock::SyncState()
{
    const QString value = ui->aTabStop->text();
    QListWidgetItem *listed = nullptr;
    for (int row = 0; row < ui->TabStops->count() && !listed; ++row) {
        if (ui->TabStops->item(row)->text() == value)
            listed = ui->TabStops->item(row);
    }
    ui->TabStops->setCurrentItem(listed);
    if (!listed)
        ui->TabStops->clearSelection();
    ui->btnRemove->setEnabled(listed);
    // An empty edit is no tab stop to add.
    ui->btnAdd->setEnabled(!listed && !value.isEmpty());
}

void TVandrelTabStopBlock::TabStopsClick()
{
    if (QListWidgetItem *item = ui->TabStops->currentItem())
        ui->aTabStop->setText(item->text());
    SyncState();
}

void TVandrelTabStopBlock::btnAddClick()
{
    if (ui->aTabStop->text().isEmpty())
        return;
    ui->TabStops->addItem(ui->aTabStop->text());
    SyncState();
    writeTabStops();
}

void TVandrelTabStopBlock::btnRemoveClick()
{
    QListWidgetItem *selected = ui->TabStops->currentItem();
    if (!selected || !selected->isSelected())
        return;
    delete selected;
    SyncState();
    writeTabStops();
}

void TVandrelTabStopBlock::writeTabStops()
{
    auto *text = qobject_cast<TQxCustomText *>(Component());
    if (updating() || !text)
        return;
    QStringList stops;
    for (int row = 0; row < ui->TabStops->count(); ++row)
        stops.append(ui->TabStops->item(row)->text());
    text->SetTabStops(stops);
    written();
}
