// Host/output/PrinterChoice.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/output/Device.h"

#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

// How a window prints pages of its own (not a report) on a printer the user chooses. It asks
// ppChoosePrinter, lays its pages out on the paper chosen and sends them to the device that comes back.
// The choosing is the print dialog's, and the dialog lives with the printers: the printer library
// installs it when a program loads it. A program that prints only to files loads no printers and has
// no chooser, and its windows cannot print.
struct TppPrinterRequest
{
    QObject *window = nullptr; // the window the dialog belongs to
    // The name the print job takes.
    QString documentName;
    bool selectionAvailable = false; // whether the user may print only the selection
};

// What the user chose in the print dialog: the device that prints there, the paper, and which pages.
struct TppPrinterChoice
{
    // Which pages to print: all, the selection, or fromPage to toPage.
    enum Range { AllPages, Selection, PageRange };

    std::unique_ptr<TppDevice> device; // prints on the chosen printer, or into the chosen file
    QPageLayout pageLayout; // the chosen paper, its orientation and the printer's margins
    // Which pages the user chose.
    Range range = AllPages;
    int fromPage = 1; // PageRange: the first and last page to print, from 1
    // The last page to print for PageRange, from 1.
    int toPage = 1;
};

using TppPrinterChooser = std::function<std::optional<TppPrinterChoice>(const TppPrinterRequest &request)>;

// Installs chooser (none: removes it).
VANDREL_HOST_EXPORT void ppSetPrinterChooser(TppPrinterChooser chooser);
VANDREL_HOST_EXPORT bool ppCanChoosePrinter();
// The user's choice, or nothing when the user cancelled or no chooser is installed.
VANDREL_HOST_EXPORT std::optional<TppPrinterChoice> ppChoosePrinter(const TppPrinterRequest &request);
