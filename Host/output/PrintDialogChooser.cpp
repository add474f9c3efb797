// Host/output/PrintDialogChooser.cpp
//
// The printer chooser of programs that print on printers: Qt's print dialog, the host's chooser for as
// long as the printer library is loaded.
#include "Host/output/PrinterChoice.h"
#include "Host/output/PrinterDevice.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace {

std::optional<TppPrinterChoice> chooseWithPrintDialog(const TppPrinterRequest &request)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(request.documentName);
    QPrintDialog dialog(printer.get(), qobject_cast<QWidget *>(request.window));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, request.selectionAvailable);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    TppPrinterChoice choice;
    choice.pageLayout = printer->pageLayout();
    switch (printer->printRange()) {
    case QPrinter::Selection:
        choice.range = TppPrinterChoice::Selection;
        break;
    case QPrinter::PageRange:
        choice.range = TppPrinterChoice::PageRange;
        choice.fromPage = printer->fromPage();
        choice.toPage = printer->toPage();
        break;
    default:
        choice.range = TppPrinterChoice::AllPages;
        break;
    }
    choice.device = std::make_unique<TppPrinterDevice>(std::move(printer));
    return choice;
}

// Installed when the library is loaded, removed when it is unloaded: the chooser's code goes with it.
struct ChooserInstallation
{
    ChooserInstallation() { ppSetPrinterChooser(chooseWithPrintDialog); }
    ~ChooserInstallation() { ppSetPrinterChooser({}); }
};
const ChooserInstallation installation;

} // namespace
