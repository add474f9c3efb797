// Host/designer/ConnectionDialog.h
#pragma once
#include <QDialog>

#include <memory>

class TppConnectionForm;

namespace Ui {
class TppConnectionDialog;
}

// A new or edited database connection: the connection form and OK, which waits until the form has
// enough to connect with.
class TppConnectionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TppConnectionDialog(QWidget *parent = nullptr);
    ~TppConnectionDialog() override;

    TppConnectionForm *Form() const;

private:
    void updateOk();

    std::unique_ptr<Ui::TppConnectionDialog> ui;
};
