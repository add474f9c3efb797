// Host/designer/TemplateTableDialog.h
#pragma once
#include <QDialog>

#include <memory>

class TSqlDatabase;
class TppTemplateDatabaseSettings;
namespace Ui {
class TppTemplateTableDialog;
}

// Asks where in a database a template is kept: the database file, the table, its name and template
// fields, and the template's name. Opening reads the database without ever writing it.
class TppTemplateTableDialog : public QDialog
{
    Q_OBJECT

public:
    enum Purpose { Open, Save };

    explicit TppTemplateTableDialog(Purpose purpose, QWidget *parent = nullptr);
    ~TppTemplateTableDialog() override;

    // The settings the dialog was filled in with, on a database connection it keeps while it lives.
    std::unique_ptr<TppTemplateDatabaseSettings> Settings();

private:
    void browse();
    void updateOk();

    Purpose FPurpose;
    std::unique_ptr<Ui::TppTemplateTableDialog> ui;
    std::unique_ptr<TSqlDatabase> FDatabase;
};
