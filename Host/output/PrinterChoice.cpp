// Host/output/PrinterChoice.cpp
//
// The one printer chooser of the process, installed by the printer library.
#include "Host/output/PrinterChoice.h"

namespace {

TppPrinterChooser &installedChooser()
{
    static TppPrinterChooser chooser;
    return chooser;
}

} // namespace

void ppSetPrinterChooser(TppPrinterChooser chooser)
{
    installedChooser() = std::move(chooser);
}

bool ppCanChoosePrinter()
{
    return bool(installedChooser());
}

std::optional<TppPrinterChoice> ppChoosePrinter(const TppPrinterRequest &request)
{
    const TppPrinterChooser &chooser = installedChooser();
    if (!chooser)
        return std::nullopt;
    return chooser(request);
}
