// installer/TProgramMenuForm.h
#pragma once
#include "installer/TBaseInstallForm.h"

#include <memory>

namespace Ui {
class TProgramMenuForm;
}

// The program-menu folder the entries go to ("Vandrel"): a folder of the desktop's applications folder,
// typed or chosen from those there already. Next refuses a name that is no plain folder name and
// entries that are there already.
class TProgramMenuForm : public TBaseInstallForm
{
    Q_OBJECT
public:
    explicit TProgramMenuForm(QWidget *parent = nullptr);
    ~TProgramMenuForm() override;

    void initializePage() override;
    bool validatePage() override;

private:
    QString menuRoot() const;
    void showMenuPath();

    std::unique_ptr<Ui::TProgramMenuForm> ui;
};
