// Host/output/ImageDevice.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/output/Device.h"

#include <QString>
#include <QStringList>

#include <memory>

// Prints each page of a job to a PNG file at a chosen resolution: base-1.png, base-2.png, ... Pages are
// written under temporary names as they arrive and take their real names together when the job ends,
// all or none of them, so a failed or cancelled job leaves the earlier files of those names untouched.
// Pages of an earlier, longer job under the same name that follow the new last page are removed.
class VANDREL_HOST_EXPORT TppImageDevice : public TppDevice
{
    Q_OBJECT

public:
    explicit TppImageDevice(TComponent *owner = nullptr);
    ~TppImageDevice() override;

    // The path the page files are named from; a trailing ".png" is not repeated.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &fileName) { FFileName = fileName; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int pixelsPerInch) { FPixelsPerInch = pixelsPerInch; }

    // The file page pageNumber (from 1) of a job goes to.
    static QString PageFileName(const QString &fileName, int pageNumber);
    // The files the last finished job wrote, in page order.
    QStringList FileNames() const { return FFileNames; }

protected:
    void startJob(const QString &documentName) override;
    void receivePage(const TppPage &page) override;
    void endJob() override;
    void cancelJob() override;

private:
    struct Job;
    QString FFileName;
    int FPixelsPerInch = 150;
    QStringList FFileNames;
    std::unique_ptr<Job> FJob;
};
