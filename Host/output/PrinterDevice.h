// Host/output/PrinterDevice.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/output/Device.h"

#include <memory>

class QPrinter;

// Prints a job on a QPrinter, each page on paper of its own size, drawn from the paper's edge.
class VANDREL_HOST_EXPORT TppPrinterDevice : public TppDevice
{
    Q_OBJECT

public:
    // Prints on printer, which stays the caller's; without one, on a printer of its own (the system's
    // default printer at high resolution).
    explicit TppPrinterDevice(QPrinter *printer = nullptr, TComponent *owner = nullptr);
    // Prints on printer, which the device keeps (the one a print dialog set up).
    explicit TppPrinterDevice(std::unique_ptr<QPrinter> printer, TComponent *owner = nullptr);
    ~TppPrinterDevice() override;

    // The printer the device prints on.
    QPrinter *Printer() const { return FPrinter; }

protected:
    void startJob(const QString &documentName) override;
    void receivePage(const TppPage &page) override;
    void endJob() override;
    void cancelJob() override;

private:
    struct Job;
    std::unique_ptr<QPrinter> FOwnPrinter;
    QPrinter *FPrinter;
    std::unique_ptr<Job> FJob;
};
