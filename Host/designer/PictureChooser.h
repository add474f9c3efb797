// Host/designer/PictureChooser.h
#pragma once
#include <QString>

class QWidget;

// Asks for a picture file (PNG, JPEG or SVG) in a file dialog that starts at start, a file or folder;
// returns its path, or an empty string when the user cancels.
QString ppChoosePictureFile(QWidget *parent, const QString &start);

// path as a design in folder names it: relative when the file lies in folder or below it, so the
// design and its pictures can move together; absolute otherwise.
QString ppPicturePathFor(const QString &path, const QString &folder);

// Lets picture components open the file dialog from the designer (a double click on one).
void ppInstallDesignerPictureChooser();
