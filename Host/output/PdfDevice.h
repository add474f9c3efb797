// Host/output/PdfDevice.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/output/Device.h"

#include <QString>

#include <memory>

// Prints a job to one PDF file, fonts embedded, each page on paper of its own size. The file is written
// beside the target under a temporary name and takes the target's place only when the job ends, so a
// failed or cancelled job leaves any earlier file of that name untouched.
class VANDREL_HOST_EXPORT TppPdfDevice : public TppDevice
{
    Q_OBJECT

public:
    explicit TppPdfDevice(TComponent *owner = nullptr);
    ~TppPdfDevice() override;

    QString FileName() const { return FFileName; }
    void SetFileName(const QString &fileName) { FFileName = fileName; }
    // Resolution of the PDF's drawing coordinates; 1200 by default.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int pixelsPerInch) { FPixelsPerInch = pixelsPerInch; }

protected:
    void startJob(const QString &documentName) override;
    void receivePage(const TppPage &page) override;
    void endJob() override;
    void cancelJob() override;

private:
    struct Job;
    QString FFileName;
    int FPixelsPerInch = 1200;
    std::unique_ptr<Job> FJob;
};
