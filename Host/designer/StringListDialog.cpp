// Host/designer/StringListDialog.cpp — the string list editor: a plain text edit and a line count.
#include "Host/designer/StringListDialog.h"

#include "ui_StringListDialog.h"

TppStringListDialog::TppStringListDialog(QWidget *parent) : QDialog(parent), ui(new Ui::TppStringListDialog)
{
    ui->setupUi(this);
    connect(ui->Memo, &QPlainTextEdit::textChanged, this, &TppStringListDialog::showLineCount);
    // Shows "0 lines" before any SetLines.
    showLineCount();
}

TppStringListDialog::~TppStringListDialog() = default;

void TppStringListDialog::SetLines(const QStringList &lines)
{
    ui->Memo->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList TppStringListDialog::Lines() const
{
    QString text = ui->Memo->toPlainText();
    // Only one final line break is dropped: "a\nb\n" gives two strings, but "a\n\n" gives "a" and
    // an empty string. An empty text gives no strings, so the count is 0.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TppStringListDialog::showLineCount()
{
    const qsizetype count = Lines().size();
    // The singular is used for exactly one line only.
    ui->LineCount->setText(count == 1 ? tr("1 line") : tr("%1 lines").arg(count));
}
