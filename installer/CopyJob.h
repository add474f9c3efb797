// installer/CopyJob.h
#pragma once
#include "installer/InstallManifest.h"
#include "installer/InstallPlan.h"

#include <QCryptographicHash>
#include <QFile>

#include <memory>

// Carries out an installation plan a step at a time, so that a window can show progress between steps
// and stop it: folders made, files copied in pieces, links and menu entries made, then the record the
// uninstaller reads. Nothing already there is ever replaced. A failure, a cancel, or a job dropped
// before it is done takes back everything it made, last made first.
class CopyJob
{
public:
    enum State { Copying, Done, Failed, Cancelled };

    explicit CopyJob(InstallPlan plan);
    ~CopyJob();
    CopyJob(const CopyJob &) = delete;
    CopyJob &operator=(const CopyJob &) = delete;

    // Copies up to byteBudget bytes (at least one item's worth); false once the job has ended.
    bool step(qint64 byteBudget);
    // Stops and takes back what was made.
    void cancel();

    State state() const { return FState; }
    const QString &error() const { return FError; }
    const InstallPlan &plan() const { return FPlan; }
    qint64 bytesDone() const { return FBytesDone; }
    // The item under way (or the last one), and its group (-1 for the menu entries).
    QString currentTarget() const;
    int currentGroup() const;
    // Paths the rollback could not remove (a folder another program put a file into meanwhile).
    const QStringList &leftBehind() const { return FLeftBehind; }
    QString manifestPath() const;

private:
    bool makeItem(const InstallItem &item, qint64 &budget);
    bool copySome(const InstallItem &item, qint64 &budget);
    bool writeManifest();
    void record(const InstallItem &item, ManifestEntry::Kind kind, const QByteArray &sha256 = {},
                const QString &linkText = {});
    void fail(const QString &why);
    void rollBack();

    InstallPlan FPlan;
    State FState = Copying;
    QString FError;
    int FNext = 0; // the item under way
    qint64 FBytesDone = 0;
    InstallManifest FMade;
    QStringList FLeftBehind;
    bool FManifestWritten = false;
    // The file being copied, between steps.
    std::unique_ptr<QFile> FSource;
    std::unique_ptr<QFile> FTarget;
    QCryptographicHash FHash {QCryptographicHash::Sha256};
};
