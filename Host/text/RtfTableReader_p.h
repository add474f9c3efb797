// Host/text/RtfTableReader_p.h
//
// Tables as RTF writes them: a row definition (\trowd, its cells' borders, shading and merging, each
// cell closed by its \cellx) describes the row whose paragraphs (\intbl, nested ones \itapN) follow and
// whose \cell / \nestcell and \row / \nestrow end its cells and the row. Consecutive rows make a table;
// the first paragraph outside the table ends it.
#pragma once
#include "Host/text/RtfContent_p.h"

#include <QByteArray>
#include <QColor>
#include <QList>

#include <vector>

// Reads the control words of row definitions: those of the table's own rows, and those inside
// {\*\nesttableprops} for the rows of tables nested in a cell.
class RtfRowDefinitionReader
{
public:
    explicit RtfRowDefinitionReader(const QList<QColor> &colors) : FColors(colors) { }

    // Takes a row definition word; false when the word is none. nested: the word lies in
    // \nesttableprops.
    bool controlWord(const QByteArray &word, bool hasParameter, int parameter, bool nested);

    const RtfRowDef &definition(bool nested) const { return nested ? FNested : FRow; }

private:
    struct Building
    {
        RtfRowDef def;
        RtfCellDef cell; // the cell whose \cellx has not come yet
        RtfBorder *border = nullptr; // the border the \brdr words describe; none for a paragraph's
        RtfBorder rowBorders[6]; // \trbrdrt, l, b, r, h, v
        int shading = 0; // \clshdng, in hundredths of a percent
        QColor patternColor; // \clcfpat
        QColor patternBackground; // \clcbpat
    };

public:
    // The definitions read so far. A text box's tables are its own: the rows around the box go on with
    // theirs once it ends.
    struct Saved
    {
        Building row;
        Building nested;
        RtfRowDef rowDefinition;
        RtfRowDef nestedDefinition;
    };
    Saved saved() const;
    void restore(const Saved &saved);

private:
    QColor color(int index) const;
    static void finishCell(Building &building);
    static RtfRowDef withRowBorders(const Building &building);

    const QList<QColor> &FColors;
    Building FBuildingRow;
    Building FBuildingNested;
    RtfRowDef FRow;
    RtfRowDef FNested;
};

// The tables open in one flow (the body, or a text box's): paragraphs at nesting level n go into the
// current cell of the table open at level n, level 0 being the flow itself.
class RtfTableStack
{
public:
    // Puts a paragraph or table into the flow of level, ending the tables nested deeper first.
    void place(RtfFlow &flow, RtfItem item, int level);
    // Ends the current cell of the table at level (its last paragraph placed already).
    void endCell(RtfFlow &flow, int level);
    // Ends the row of the table at level, described by definition.
    void endRow(RtfFlow &flow, int level, const RtfRowDef &definition);
    // Ends every open table, a row or cell left unfinished included.
    void closeAll(RtfFlow &flow) { closeDeeperThan(flow, 0); }
    bool empty() const { return FOpen.empty(); }

private:
    struct OpenTable
    {
        RtfTable table;
        RtfRow row;
        RtfCell cell;
        bool cellStarted = false;
        RtfRowDef lastDefinition; // that of the table's last row: a row left unfinished takes it
    };

    void closeDeeperThan(RtfFlow &flow, int level);
    void openTo(int level);
    RtfFlow &flowAt(RtfFlow &flow, int level);

    std::vector<OpenTable> FOpen; // FOpen[i] is the table at level i + 1
};
