// installer/PrintText.cpp
#include "installer/PrintText.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

bool setupPrintText(QWidget *parent, const QTextDocument &document, const QString &title)
{
    QPrinter printer;
    printer.setDocName(title);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print %1").arg(title));
    // Cancelling the dialog returns false before anything is printed; only an accepted dialog has
    // document printed on the printer it set up.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    document.print(&printer);
    return true;
}
