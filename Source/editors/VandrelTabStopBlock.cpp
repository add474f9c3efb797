// Source/editors/VandrelTabStopBlock.cpp
//
// The tab-stop block: the list is the component's tab stops, written back whole after every change.
#include "Source/editors/VandrelTabStopBlock.h"

#include "Host/core/FormatSettings.h"
#include "Host/core/Variant.h"
#include "Source/components/VandrelControls.h"
#include "Source/controls/VandrelSupportControls.h"
#include "ui_VandrelTabStopBlock.h"

#include <cmath>

using namespace ppUnitEnums;

std::optional<qint64> qxTabStopMMThou(const QString &text, TppUnitType unit)
{
    double value = 0;
    if (!ppTryStrToFloat(text, value))
        return std::nullopt;
    const double mmThouPerUnit = std::abs(ppToMMThousandths(1000.0, unit)) / 1000.0;
    if (std::abs(value) * mmThouPerUnit > 2'000'000'000.0)
        return std::nullopt;
    return ppToMMThousandths(value, unit);
}

namespace {

// The list holds stops as the component writes them, with "." as decimal point whatever the locale;
// the edit takes the locale's separator.
QString listNotation(QString editText)
{
    return editText.replace(FormatSettings().DecimalSeparator, QLatin1Char('.'));
}

QString editNotation(QString listText)
{
    return listText.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
}

} // namespace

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
    // Compared as lengths, not as texts: the list shows a stop without trailing zeros, the edit with as
    // many decimals as the unit takes.
    const TppUnitType unit = Component() ? Component()->Units() : utInches;
    const std::optional<qint64> typed = qxTabStopMMThou(value, unit);
    QListWidgetItem *listed = nullptr;
    for (int row = 0; row < ui->TabStops->count() && typed && !listed; ++row) {
        if (qxTabStopMMThou(ui->TabStops->item(row)->text(), unit) == typed)
            listed = ui->TabStops->item(row);
    }
    ui->TabStops->setCurrentItem(listed);
    if (!listed)
        ui->TabStops->clearSelection();
    ui->btnRemove->setEnabled(listed);
    // An empty edit, or a lone sign or separator, is no tab stop to add.
    ui->btnAdd->setEnabled(!listed && typed.has_value());
}

void TVandrelTabStopBlock::TabStopsClick()
{
    if (QListWidgetItem *item = ui->TabStops->currentItem())
        ui->aTabStop->setText(editNotation(item->text()));
    SyncState();
}

void TVandrelTabStopBlock::btnAddClick()
{
    if (!ui->btnAdd->isEnabled())
        return;
    ui->TabStops->addItem(listNotation(ui->aTabStop->text()));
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
