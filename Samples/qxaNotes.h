// Samples/qxaNotes.h
#pragma once
#include <QStringList>

class QTextEdit;

// Shows the notes of a form in its read-only memo, one line each, centred.
void qxaShowNotes(QTextEdit *notes, const QStringList &lines);
