// Source/editors/VandrelRichTextPrinting.h
//
// Prints formatted text as the rich text editor shows it, outside any report: a range of a document on
// as many pages of the chosen paper as it needs, each page headed by a title and its number.
#pragma once
#include "Source/VandrelExport.h"

#include <QString>

class QDateTime;
class QTextDocument;
struct TppPrinterChoice;

// The title a printed text is headed with: name followed by the date and time of printing, as
// " [d-mmm-yyyy h:nn am/pm]".
VANDREL_RT_EXPORT QString qxRichTextPrintTitle(const QString &name, const QDateTime &printedAt);

// Lays the characters startPos..endPos of document out in a frame of whole inches in the printable area of
// the chosen paper, below a band of 500 twips that holds the header "<title>, Page <n>" (Arial, 7 points,
// bold and italic), and sends the pages the choice asks for (all, or those of a range of numbers) to its
// device as one job named title. Returns the number of pages sent. A failing device raises Exception,
// and the job is then abandoned.
VANDREL_RT_EXPORT int qxPrintRichText(const QTextDocument &document, int startPos, int endPos,
                                      const QString &title, TppPrinterChoice &choice);
