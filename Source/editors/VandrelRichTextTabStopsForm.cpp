// Source/editors/VandrelRichTextTabStopsForm.cpp
//
// The rich text tab-stop dialog: the list holds the paragraph's tabs in the report's unit; every Add and
// Remove writes the whole list back to the paragraphs, converted to twips.
#include "Source/editors/VandrelRichTextTabStopsForm.h"

#include "Host/core/FormatSettings.h"
#include "Source/VandrelStrings.h"
#include "Source/VandrelTypes.h"
#include "Source/VandrelUtility.h"
#include "Source/components/VandrelControls.h"
#include "Source/controls/QxRichEdit.h"
#include "Source/controls/VandrelSupportControls.h"
#include "Source/editors/VandrelEditorBlock.h"
#include "Source/editors/VandrelTabStopBlock.h"
#include "ui_VandrelRichTextTabStopsForm.h"

#include <algorithm>
#include <cmath>

using namespace ppUnitEnums;

namespace {

// The list writes a stop with "." whatever the locale; the edit takes the locale's separator.
QString editNotation(const QString &entry)
{
    // Strips the padding EntryText adds, then puts the locale's separator for ".". For example, "
    // 1.5000" becomes "1,5000" where the separator is a comma.
    QString text = entry.trimmed();
    return text.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
}

} // namespace

// FFractional is true for inches and millimetres, the two units shown with decimals.
TVandrelRichTextTabs::TVandrelRichTextTabs(QWidget *parent, TQxRichEdit *richEdit, TppUnitType units)
    : QDialog(parent), ui(std::make_unique<Ui::TVandrelRichTextTabs>()), FEditor(richEdit), FUnits(units),
      FFractional(units == utInches || units == utMillimeters)
{
    // Checked before setupUi, so no widget is built when there is no editor.
    if (!richEdit)
        throw VandrelException(QString(rsError) + QString(rsControlRequired));
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint
                   | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    ui->aTabStopSetter->SetNumericEdit(ui->aTabStop);
    // Fractional units range 0..100 in steps of 0.1 with 4 decimals; the others range 0..1000000
    // in whole steps.
    if (FFractional)
        QxSetOneUOMEditor(ui->aTabStop, ui->aTabStopSetter, 0, 100, 0.1, 4);
    else
        QxSetOneUOMEditor(ui->aTabStop, ui->aTabStopSetter, 0, 1000000, 1, 0);
    ui->aTabStopSetter->SetCurValue(0);
    ui->lbTSUnits->setText(qxUnitName(units));
    // Entries are right-aligned to a fixed width, so sorting by text orders them by value for
    // values that fit the width.
    ui->TabStops->setSortingEnabled(true);

    // Each stop goes from twips to thousandths of a millimetre to the report unit. For example,
    // 1440 twips is 25400 thousandths, one inch, listed as " 1.0000".
    for (const int twips : FEditor->ParaFormat().tabsTwips) {
        const double value = ppFromMMThousandths(qxTWIPToMMThou(twips), FUnits);
        auto *entry = new QListWidgetItem(EntryText(value), ui->TabStops);
        entry->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    connect(ui->aTabStop, &QLineEdit::textChanged, this, &TVandrelRichTextTabs::SyncState);
    connect(ui->aTabStopSetter, &TQxNumericSpinner::Clicked, this, &TVandrelRichTextTabs::SyncState);
    connect(ui->TabStops, &QListWidget::itemClicked, this, &TVandrelRichTextTabs::TabStopsClick);
    connect(ui->btnAdd, &QPushButton::clicked, this, &TVandrelRichTextTabs::btnAddClick);
    connect(ui->btnRemove, &QPushButton::clicked, this, &TVandrelRichTextTabs::btnRemoveClick);
    SyncState();

    ensurePolished();
    layout()->activate();
    setFixedSize(size().expandedTo(minimumSizeHint()));
    PositionFormNearCursor(this);
}

TVandrelRichTextTabs::~TVandrelRichTextTabs() = default;

QString TVandrelRichTextTabs::EntryText(double valueInUnits) const
{
    return FFractional ? QString::asprintf("%7.4f", valueInUnits)
                       : QString::asprintf("%7d", static_cast<int>(std::trunc(valueInUnits)));
}

void TVandrelRichTextTabs::SyncState()
{
    // Compared as lengths: the list pads and rounds a stop, the edit shows it as typed.
    const std::optional<qint64> typed = qxTabStopMMThou(ui->aTabStop->text(), FUnits);
    QListWidgetItem *listed = nullptr;
    // The search stops at the first match and is skipped when the typed text does not parse. A
    // listed " 1.0000" matches a typed "1", since both become the same length.
    for (int row = 0; row < ui->TabStops->count() && typed && !listed; ++row) {
        if (qxTabStopMMThou(editNotation(ui->TabStops->item(row)->text()), FUnits) == typed)
            listed = ui->TabStops->item(row);
    }
    // A null current item alone can leave a row highlighted, hence clearSelection.
    ui->TabStops->setCurrentItem(listed);
    if (!listed)
        ui->TabStops->clearSelection();
    ui->btnRemove->setEnabled(listed);
    // Add is offered only for a parsable, positive, unlisted length, so Add never lists a length
    // twice.
    ui->btnAdd->setEnabled(!listed && typed && *typed > 0);
}

void TVandrelRichTextTabs::TabStopsClick()
{
    // Copies the clicked entry into the edit in the edit's notation; SyncState then finds it again
    // and enables Remove.
    if (QListWidgetItem *entry = ui->TabStops->currentItem())
        ui->aTabStop->setText(editNotation(entry->text()));
    SyncState();
}

void TVandrelRichTextTabs::btnAddClick()
{
    const double value = ui->aTabStop->GetValue().toDouble();
    // Checked again because the method can be called while the button is disabled.
    if (!ui->btnAdd->isEnabled() || value <= 0)
        return;
    auto *entry = new QListWidgetItem(EntryText(value), ui->TabStops);
    entry->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The new value is now listed, so SyncState disables Add and enables Remove before the tabs
    // are written.
    SyncState();
    writeTabs();
}

void TVandrelRichTextTabs::btnRemoveClick()
{
    QListWidgetItem *selected = ui->TabStops->currentItem();
    // SyncState clears the selection when the typed value is not listed, so a current item is not
    // enough by itself.
    if (!selected || !selected->isSelected())
        return;
    // Deleting the item also takes it out of the QListWidget.
    delete selected;
    SyncState();
    writeTabs();
}

void TVandrelRichTextTabs::writeTabs()
{
    // The format starts empty and only tabsTwips is filled; pmTabStops names that field as the one
    // to set.
    TQxRichEdit::tParaFormat format;
    for (int row = 0; row < ui->TabStops->count(); ++row) {
        const std::optional<qint64> mmThou
            = qxTabStopMMThou(editNotation(ui->TabStops->item(row)->text()), FUnits);
        // An entry that fails to parse is left out of the written tabs.
        if (mmThou)
            format.tabsTwips.append(qxMMThouToTWIP(qint32(*mmThou)));
    }
    // Sorted by position in twips, so the paragraphs get ascending stops whatever order the list's
    // text is in.
    std::sort(format.tabsTwips.begin(), format.tabsTwips.end());
    FEditor->SetParaFormat(TQxRichEdit::pmTabStops, format);
}
