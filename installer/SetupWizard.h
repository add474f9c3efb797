// installer/SetupWizard.h
#pragma once
#include "installer/InstallPlan.h"
#include "installer/SetupGroups.h"

#include <QWizard>

#include <memory>

class CopyJob;
class TBaseInstallForm;

// VandrelSetup: the pages in their order — welcome, licence agreement, destination folder, program-menu
// folder, copying — then setup complete, or the failure page after a failed or cancelled copy. Nothing is
// copied before the copying page; cancelling there takes back what was copied.
class SetupWizard : public QWizard
{
    Q_OBJECT
public:
    enum PageId {
        WelcomePage,
        LicensePage,
        DestinationPage,
        ProgramMenuPage,
        CopyPage,
        GoodInstallPage,
        BadInstallPage
    };

    explicit SetupWizard(SetupPayload payload, QWidget *parent = nullptr);
    ~SetupWizard() override;

    const SetupPayload &Payload() const { return FPayload; }
    // The installation folder the destination page accepted.
    const QString &Prefix() const { return FPrefix; }
    void SetPrefix(const QString &prefix) { FPrefix = prefix; }
    // What will be installed, as the program-menu page accepted it.
    const InstallPlan &Plan() const { return FPlan; }
    void SetPlan(InstallPlan plan) { FPlan = std::move(plan); }
    QString MenuFolderName() const;

    // The copy, made when the copying page shows; nullptr before.
    CopyJob *Job() const { return FJob.get(); }
    void StartCopy();
    bool Installed() const;

    // The folder offered at first: the product's own folder under /opt for the administrator, the
    // user's ~/.local otherwise.
    static QString DefaultPrefix();

public slots:
    void reject() override;

private:
    void pageShown(int id);
    void printPage();
    TBaseInstallForm *currentForm() const;

    SetupPayload FPayload;
    QString FPrefix;
    InstallPlan FPlan;
    std::unique_ptr<CopyJob> FJob;
};
