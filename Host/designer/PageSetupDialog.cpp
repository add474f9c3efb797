// Host/designer/PageSetupDialog.cpp
//
// Paper sizes are listed upright; typing a size that matches one selects it, any other is "Custom".
#include "Host/designer/PageSetupDialog.h"

#include "ui_PageSetupDialog.h"

#include "Host/report/Report.h"

#include <QSignalBlocker>

#include <cmath>
#include <iterator>

using namespace ppPageEnums;
using namespace ppUnitEnums;

namespace {

// One paper in the table, with width and height in thousandths of a millimetre. Every entry is
// upright (width below height), so a landscape size such as 297 x 210 mm matches none of them and
// shows as Custom.
struct PaperSize
{
    const char *name;
    int widthMMThou;
    int heightMMThou;
};

// The combo lists these entries in this order, so a combo index below CustomPaper is also the
// index of its entry in this table.
const PaperSize paperSizes[] = {
    {"A3", 297000, 420000},     {"A4", 210000, 297000},    {"A5", 148000, 210000},
    {"Letter", 215900, 279400}, {"Legal", 215900, 355600}, {"Executive", 184150, 266700},
};
// This is one past the last entry (6 here). It is the index of the "Custom" row, which the
// constructor adds after the table's entries.
constexpr int CustomPaper = static_cast<int>(std::size(paperSizes));

} // namespace

// Any unit other than inches is shown in millimetres, so FUnit only ever holds one of these two.
TppPageSetupDialog::TppPageSetupDialog(const TppPrinterSetup &setup, TppUnitType unit, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TppPageSetupDialog>()),
      FUnit(unit == utInches ? utInches : utMillimeters)
{
    ui->setupUi(this);
    for (const PaperSize &paper : paperSizes)
        ui->PaperCombo->addItem(QLatin1String(paper.name));
    // "Custom" goes last so that its combo index is CustomPaper, the value paperChosen ignores and
    // sizeEdited falls back to.
    ui->PaperCombo->addItem(QStringLiteral("Custom"));
    const QString suffix = FUnit == utInches ? QStringLiteral(" in") : QStringLiteral(" mm");
    for (QDoubleSpinBox *spin : {ui->WidthSpin, ui->HeightSpin, ui->LeftMarginSpin, ui->TopMarginSpin,
                                 ui->RightMarginSpin, ui->BottomMarginSpin}) {
        spin->setDecimals(FUnit == utInches ? 3 : 2);
        spin->setSuffix(suffix);
        // The range runs from 0 to 2000 mm, converted to the shown unit, so the limits are the
        // same length whichever unit the user sees.
        spin->setRange(0, fromMMThou(2000000));
        spin->setSingleStep(FUnit == utInches ? 0.125 : 1);
    }
    // Paper must be at least 10 mm each way. Margins keep the lower limit of 0.
    ui->WidthSpin->setMinimum(fromMMThou(10000));
    ui->HeightSpin->setMinimum(fromMMThou(10000));

    // showLength records each starting length, so that lengthOf can return it exactly while the
    // spin still shows it.
    showLength(ui->WidthSpin, setup.PaperWidth());
    showLength(ui->HeightSpin, setup.PaperHeight());
    showLength(ui->LeftMarginSpin, setup.MarginLeft());
    showLength(ui->TopMarginSpin, setup.MarginTop());
    showLength(ui->RightMarginSpin, setup.MarginRight());
    showLength(ui->BottomMarginSpin, setup.MarginBottom());
    (setup.Orientation() == poLandscape ? ui->LandscapeRadio : ui->PortraitRadio)->setChecked(true);
    ui->DocumentNameEdit->setText(setup.DocumentName());
    // This picks the combo row for the starting size. The signals are connected afterwards, so the
    // setValue calls above do not run sizeEdited once per spin.
    sizeEdited();

    // activated fires only when the user makes a choice, not on setCurrentIndex. So when
    // sizeEdited sets the row, paperChosen does not run again.
    connect(ui->PaperCombo, &QComboBox::activated, this, &TppPageSetupDialog::paperChosen);
    connect(ui->WidthSpin, &QDoubleSpinBox::valueChanged, this, &TppPageSetupDialog::sizeEdited);
    connect(ui->HeightSpin, &QDoubleSpinBox::valueChanged, this, &TppPageSetupDialog::sizeEdited);
}

TppPageSetupDialog::~TppPageSetupDialog() = default;

int TppPageSetupDialog::toMMThou(double value) const
{
    return ppToMMThousandths(value, FUnit);
}

double TppPageSetupDialog::fromMMThou(int mmThou) const
{
    return ppFromMMThousandths(mmThou, FUnit);
}

void TppPageSetupDialog::showLength(QDoubleSpinBox *spin, int mmThou)
{
    spin->setValue(fromMMThou(mmThou));
    // A later call for the same spin replaces the earlier length.
    FShownLengths.insert(spin, mmThou);
}

int TppPageSetupDialog::lengthOf(const QDoubleSpinBox *spin) const
{
    const auto shown = FShownLengths.constFind(spin);
    // This is half a unit in the spin's last decimal: 0.005 mm at 2 decimals, 0.0005 in at 3.
    const double halfLastDigit = std::pow(10.0, -spin->decimals()) / 2;
    // Worked case: A4's 210000 shows as 8.268 in. That is within 0.0005 of 8.26771…, so 210000
    // comes back rather than the roughly 210007 that converting 8.268 would give.
    if (shown != FShownLengths.cend() && std::abs(spin->value() - fromMMThou(*shown)) < halfLastDigit)
        return *shown;
    return toMMThou(spin->value());
}

void TppPageSetupDialog::paperChosen(int index)
{
    // The Custom row, or no row at all, leaves the typed size as it is.
    if (index < 0 || index >= CustomPaper)
        return;
    // The blockers keep sizeEdited from running on a half-set size, with the width changed and the
    // height not yet. The combo already shows the row the user chose.
    const QSignalBlocker width(ui->WidthSpin);
    const QSignalBlocker height(ui->HeightSpin);
    showLength(ui->WidthSpin, paperSizes[index].widthMMThou);
    showLength(ui->HeightSpin, paperSizes[index].heightMMThou);
}

void TppPageSetupDialog::sizeEdited()
{
    const int width = lengthOf(ui->WidthSpin);
    const int height = lengthOf(ui->HeightSpin);
    // If no entry matches both the width and the height, the combo shows Custom.
    int match = CustomPaper;
    // Within half a millimetre: sizes typed in inches land close to the table's, not on it.
    for (int i = 0; i < CustomPaper; ++i) {
        // The tolerance is 500 thousandths, that is 0.5 mm. Letter typed as 8.5 x 11 in matches,
        // while Letter and Legal share a width and differ in height.
        if (std::abs(paperSizes[i].widthMMThou - width) <= 500
            && std::abs(paperSizes[i].heightMMThou - height) <= 500)
            match = i;
    }
    // setCurrentIndex does not emit activated, so this never calls paperChosen.
    ui->PaperCombo->setCurrentIndex(match);
}

void TppPageSetupDialog::ApplyTo(TppPrinterSetup &setup) const
{
    // lengthOf returns the stored length for any spin the user has not changed. Closing with OK
    // then writes back exactly what setup held.
    setup.SetPaperWidth(lengthOf(ui->WidthSpin));
    setup.SetPaperHeight(lengthOf(ui->HeightSpin));
    setup.SetOrientation(ui->LandscapeRadio->isChecked() ? poLandscape : poPortrait);
    setup.SetMarginLeft(lengthOf(ui->LeftMarginSpin));
    setup.SetMarginTop(lengthOf(ui->TopMarginSpin));
    setup.SetMarginRight(lengthOf(ui->RightMarginSpin));
    setup.SetMarginBottom(lengthOf(ui->BottomMarginSpin));
    setup.SetDocumentName(ui->DocumentNameEdit->text());
}
