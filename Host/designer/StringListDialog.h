// Host/designer/StringListDialog.h
#pragma once
#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class TppStringListDialog;
}

// Edits a list of strings as plain text, one string a line, for the object inspector.
class TppStringListDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TppStringListDialog(QWidget *parent = nullptr);
    ~TppStringListDialog() override;

    void SetLines(const QStringList &lines);
    // One string a line; a final line break adds no empty string.
    QStringList Lines() const;

private:
    void showLineCount();

    std::unique_ptr<Ui::TppStringListDialog> ui;
};
