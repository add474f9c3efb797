// installer/UninstallDialog.h
#pragma once
class QString;
class QWidget;

// Asks whether to remove the installation recorded in manifestPath, removes it, and says what was kept.
// Returns the program's exit status: 0 when it is gone, 1 when it was refused, declined or not all gone.
int runUninstallDialog(const QString &manifestPath, QWidget *parent = nullptr);
