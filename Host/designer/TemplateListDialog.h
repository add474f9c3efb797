// Host/designer/TemplateListDialog.h
#pragma once
#include <QDialog>

#include <memory>

namespace Ui {
class TppTemplateListDialog;
}

// Chooses a template of a template table by name: to open one of those listed, or to save under a
// name typed or picked from the list. A double click on a name chooses it at once.
class TppTemplateListDialog : public QDialog
{
    Q_OBJECT

public:
    enum Purpose { Open, Save };

    TppTemplateListDialog(Purpose purpose, const QStringList &names, const QString &current,
                          QWidget *parent = nullptr);
    ~TppTemplateListDialog() override;

    QString ChosenName() const;

private:
    void updateOk();

    Purpose FPurpose;
    QStringList FNames;
    std::unique_ptr<Ui::TppTemplateListDialog> ui;
};
