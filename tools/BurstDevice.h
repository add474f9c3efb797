// tools/BurstDevice.h
#pragma once
#include "Host/output/Device.h"

#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;

// Writes each document of a burst run (TppPage::DocumentNo) to a file of its own, named after the
// document (TppPage::DocumentName, made unique within the run by BurstFileNameClaims), in folder. The
// files are written into a hidden folder beside them and take their places together at the job's end,
// so a failed or cancelled job leaves no part of its set behind; an earlier file of the same name is
// replaced only then. A run whose documents are never named (no record printed) writes nothing.
class BurstDevice : public TppDevice
{
    Q_OBJECT

public:
    // Makes the device that writes one document to path (a PDF or archive device).
    using DocumentDeviceFactory = std::function<std::unique_ptr<TppDevice>(const QString &path)>;

    BurstDevice(const QString &folder, const QString &suffix, DocumentDeviceFactory makeDevice);
    ~BurstDevice() override;

    // The files the last job wrote, in the order of their documents.
    QStringList FileNames() const { return FFileNames; }
    // The pages in those files.
    int PagesWritten() const { return FPagesWritten; }

protected:
    void startJob(const QString &documentName) override;
    void receivePage(const TppPage &page) override;
    void endJob() override;
    void cancelJob() override;

private:
    struct Document
    {
        QString workPath;
        QString name; // the stem the report gave it; empty until its first record prints
        int pages = 0;
    };
    void finishDocument();
    void clearWorkFoldersOfKilledJobs() const;

    QString FFolder;
    QString FSuffix;
    DocumentDeviceFactory FMakeDevice;
    std::unique_ptr<QTemporaryDir> FWorkFolder;
    std::unique_ptr<TppDevice> FDocumentDevice;
    int FDocumentNo = 0;
    QList<Document> FDocuments;
    QStringList FFileNames;
    int FPagesWritten = 0;
};
