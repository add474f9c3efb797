// Host/text/RtfDocumentBuilder_p.h
//
// Builds a rich text document from what the RTF reader collected: paragraphs as blocks, bulleted ones as
// lists, pictures as images the document holds, tables as QTextTable.
#pragma once
#include "Host/text/RtfContent_p.h"

class QTextCursor;
class QTextDocument;

class RtfDocumentBuilder
{
public:
    explicit RtfDocumentBuilder(QTextDocument *document) : FDocument(document) { }

    // Replaces the document's content with flow.
    void build(const RtfFlow &flow);

private:
    // Adds flow at cursor, which stands in an empty block that the first item takes.
    void addFlow(QTextCursor &cursor, const RtfFlow &flow);
    void addTable(QTextCursor &cursor, const RtfTable &table);
    void addRuns(QTextCursor &cursor, const QList<RtfRun> &runs);

    QTextDocument *FDocument;
    int FPictures = 0;
};
