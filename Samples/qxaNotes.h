// Samples/qxaNotes.h
#pragma once
#include <QStringList>

class QPlainTextEdit;

// Shows the notes of a form in its read-only memo, one line each, centred.
void qxaShowNotes(QPlainTextEdit *notes, const QStringList &lines);
