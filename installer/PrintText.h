// installer/PrintText.h
#pragma once
class QString;
class QTextDocument;
class QWidget;

// Asks for a printer with the print dialog, then prints document on it as one job named title. False when
// the dialog was cancelled.
bool setupPrintText(QWidget *parent, const QTextDocument &document, const QString &title);
