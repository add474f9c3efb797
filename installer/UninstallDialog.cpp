// installer/UninstallDialog.cpp
#include "installer/UninstallDialog.h"

#include "installer/Uninstaller.h"

#include <QMessageBox>

namespace {

const QString title = QStringLiteral("Uninstall Vandrel");

} // namespace

int runUninstallDialog(const QString &manifestPath, QWidget *parent)
{
    Uninstaller uninstaller(manifestPath);
    // An unusable record is only reported; nothing is asked or removed, and the status is 1.
    if (!uninstaller.problem().isEmpty()) {
        QMessageBox::critical(parent, title, uninstaller.problem());
        return 1;
    }
    // No is the default button, so pressing Enter leaves the installation in place.
    const auto answer = QMessageBox::question(
        parent, title,
        QStringLiteral(
            "Remove Vandrel from %1?\n\nThe files the setup installed are removed; files you changed "
            "or added there are kept.")
            .arg(uninstaller.prefix()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // Any answer but Yes declines, with status 1.
    if (answer != QMessageBox::Yes)
        return 1;
    // run() is true only when nothing was kept; otherwise the warning lists each kept "path: why"
    // on its own line in the details.
    if (uninstaller.run()) {
        QMessageBox::information(
            parent, title, QStringLiteral("Vandrel has been removed from %1.").arg(uninstaller.prefix()));
        return 0;
    }
    QMessageBox box(
        QMessageBox::Warning, title,
        QStringLiteral("Vandrel has been removed from %1, except for what is listed below, which was "
                       "kept.")
            .arg(uninstaller.prefix()),
        QMessageBox::Ok, parent);
    box.setDetailedText(uninstaller.kept().join(QLatin1Char('\n')));
    box.exec();
    return 1;
}
