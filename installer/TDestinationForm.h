// installer/TDestinationForm.h
#pragma once
#include "installer/TBaseInstallForm.h"

#include <memory>

namespace Ui {
class TDestinationForm;
}

// The installation folder (the prefix: bin/, lib/, include/, share/ go inside it), typed or chosen. Next
// refuses, saying why, a relative path, a file where a folder is wanted, a folder the user may not write,
// a folder that holds an earlier installation, and too little room.
class TDestinationForm : public TBaseInstallForm
{
    Q_OBJECT
public:
    explicit TDestinationForm(QWidget *parent = nullptr);
    ~TDestinationForm() override;

    void initializePage() override;
    bool validatePage() override;

private:
    void browse();
    QString problemWith(const QString &prefix) const;

    std::unique_ptr<Ui::TDestinationForm> ui;
};
