// Samples/qxaNotes.cpp
#include "Samples/qxaNotes.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

// The lines are joined with newlines, so each becomes its own text block. The whole document is
// then selected, and centred alignment is merged into every block without touching their other
// block formatting.
void qxaShowNotes(QTextEdit *notes, const QStringList &lines)
{
    notes->setPlainText(lines.join(QLatin1Char('\n')));
    QTextCursor cursor(notes->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
}
