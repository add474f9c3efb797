// Host/designer/PageSetupDialog.h
#pragma once
#include "Host/core/Units.h"

#include <QDialog>
#include <QHash>

#include <memory>

class QDoubleSpinBox;
class TppPrinterSetup;
namespace Ui {
class TppPageSetupDialog;
}

// The paper a report is laid out on: a known size or a custom one, the orientation, the margins and
// the document name, lengths shown in the report's unit.
class TppPageSetupDialog : public QDialog
{
    Q_OBJECT

public:
    TppPageSetupDialog(const TppPrinterSetup &setup, TppUnitType unit, QWidget *parent = nullptr);
    ~TppPageSetupDialog() override;

    // Writes what the dialog shows into setup.
    void ApplyTo(TppPrinterSetup &setup) const;

private:
    void paperChosen(int index);
    void sizeEdited();
    int toMMThou(double value) const;
    double fromMMThou(int mmThou) const;
    void showLength(QDoubleSpinBox *spin, int mmThou);
    // What spin holds in thousandths of a millimetre: the length it was given while it still shows
    // that, so that a dialog closed with OK changes nothing the user did not touch.
    int lengthOf(const QDoubleSpinBox *spin) const;

    std::unique_ptr<Ui::TppPageSetupDialog> ui;
    TppUnitType FUnit;
    QHash<const QDoubleSpinBox *, int> FShownLengths;
};
