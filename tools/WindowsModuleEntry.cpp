// tools/WindowsModuleEntry.cpp
//
// The entry point of the windows module: the window commands, and the printers with the devices that
// print on them.
#include "Host/output/PrinterDevice.h"
#include "tools/DesignCommand.h"
#include "tools/PreviewCommand.h"
#include "tools/WindowsModule.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Holds the printer, so that it is made before the device printing on it and goes after it.
struct PrinterHolder
{
    std::unique_ptr<QPrinter> printer;
};

// A printer device with a printer of its own, chosen by name.
class NamedPrinterDevice : private PrinterHolder, public TppPrinterDevice
{
public:
    explicit NamedPrinterDevice(const QString &printerName)
        : PrinterHolder {std::make_unique<QPrinter>(QPrinterInfo::printerInfo(printerName),
                                                    QPrinter::HighResolution)},
          TppPrinterDevice(printer.get())
    {
    }
};

const WindowsModuleFunctions functions {
    runDesignCommand,
    runPreviewCommand,
    [] { return QPrinterInfo::availablePrinterNames(); },
    [] { return QPrinterInfo::defaultPrinterName(); },
    [](const QString &printerName) -> std::unique_ptr<TppDevice> {
        return std::make_unique<NamedPrinterDevice>(printerName);
    },
};

} // namespace

extern "C" Q_DECL_EXPORT const WindowsModuleFunctions *vandrelWindowsModule()
{
    return &functions;
}
