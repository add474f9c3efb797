// Host/designer/PictureChooser.cpp
#include "Host/designer/PictureChooser.h"

#include "Host/report/ImageComponents.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QString ppChoosePictureFile(QWidget *parent, const QString &start)
{
    // Qt's own dialog, so that the same dialog shows on every desktop and tests can answer it.
    QFileDialog dialog(parent, QStringLiteral("Choose Picture"));
    // This object name lets the dialog be found among the application's widgets.
    dialog.setObjectName(QStringLiteral("PictureChooser"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(
        {QStringLiteral("Pictures (*.png *.jpg *.jpeg *.svg)"), QStringLiteral("All files (*)")});
    const QFileInfo startInfo(start);
    // A folder as start opens the dialog there. A file whose folder exists is preselected.
    // Anything else, including an empty start, leaves Qt's default directory.
    if (startInfo.isDir())
        dialog.setDirectory(start);
    else if (!start.isEmpty() && startInfo.dir().exists())
        dialog.selectFile(startInfo.absoluteFilePath());
    // A cancelled dialog, or one with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString ppPicturePathFor(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return path;
    const QString relative = QDir(folder).relativeFilePath(path);
    // A leading ".." means the file lies outside folder. Example: with folder /d, /d/img/a.png
    // becomes img/a.png, but /e/a.png stays /e/a.png. An absolute result, as across drives, also
    // keeps path.
    return relative.startsWith(QLatin1String("..")) || QFileInfo(relative).isAbsolute() ? path : relative;
}

void ppInstallDesignerPictureChooser()
{
    // The dialog's parent is whichever window is active when a component asks; that parent may be
    // null.
    ppSetPictureChooser(
        [](const QString &start) { return ppChoosePictureFile(QApplication::activeWindow(), start); });
}
