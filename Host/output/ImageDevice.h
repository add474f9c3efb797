// Host/output/ImageDevice.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/output/Device.h"

#include <QString>
#include <QStringList>

#include <memory>

// Prints each page of a job to a PNG file at a chosen resolution: base-1.png, base-2.png, ... numbered in
// the order the pages come, or by the report's page number (base-2.png for page 2 whichever pages a
// print selects; a page printed again in a later copy goes to base-2-copy2.png). Pages are written under
// temporary names as they arrive and take their real names together when the job ends, all or none of
// them, so a failed or cancelled job leaves the earlier files of those names untouched. Page files an
// earlier job under the same name wrote and this one did not are removed, so a folder never mixes two
// jobs; a hidden manifest beside the pages (".base.png.pages") says which those are, and no other file
// is ever removed. Temporary files a killed job left behind are cleared when the next job starts.
class VANDREL_HOST_EXPORT TppImageDevice : public TppDevice
{
    Q_OBJECT

public:
    explicit TppImageDevice(TComponent *owner = nullptr);
    ~TppImageDevice() override;

    // The path the page files are named from; a trailing ".png" is not repeated.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &fileName) { FFileName = fileName; }
    // The resolution of the PNG files, in pixels per inch.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int pixelsPerInch) { FPixelsPerInch = pixelsPerInch; }
    // Whether files are numbered by the report's page number rather than the order pages come in.
    bool NameByPageNumber() const { return FNameByPageNumber; }
    void SetNameByPageNumber(bool byPageNumber) { FNameByPageNumber = byPageNumber; }

    // The file page pageNumber (from 1) goes to in its copy-th printing in the job.
    static QString PageFileName(const QString &fileName, int pageNumber, int copy = 1);
    // The files the last finished job wrote, in page order.
    QStringList FileNames() const { return FFileNames; }

protected:
    void startJob(const QString &documentName) override;
    void receivePage(const TppPage &page) override;
    void endJob() override;
    void cancelJob() override;

private:
    struct Job;
    QString targetOf(const TppPage &page);
    void removePagesOfEarlierJobs(const QStringList &written) const;
    QStringList earlierJobPages() const;
    void clearWorkFilesOfKilledJobs() const;
    QString FFileName;
    int FPixelsPerInch = 150;
    bool FNameByPageNumber = false;
    QStringList FFileNames;
    std::unique_ptr<Job> FJob;
};
