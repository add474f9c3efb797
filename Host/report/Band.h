// Host/report/Band.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/events/Communicator.h"

#include <QList>
#include <QStringList>

class TppComponent;
class TppGroup;
class TppReport;
Q_MOC_INCLUDE("Host/report/Group.h")

// The enumerations of bands, registered with Qt's meta-object system so that templates and designers read and
// show them by name.
namespace ppBandEnums {
Q_NAMESPACE_EXPORT(VANDREL_HOST_EXPORT)
// A static band always takes its designed height and never splits across pages; a dynamic band grows
// with its stretching components and continues on the next page when they overflow.
enum TppPrintHeightType { phStatic, phDynamic };
Q_ENUM_NS(TppPrintHeightType)
// The order in which the prints of a multi-column detail band take the columns: across each row
// (a calendar's weeks), or down each column to the end of the page's room before the next column.
enum TppColumnTraversalType { ctLeftToRight, ctTopToBottom };
Q_ENUM_NS(TppColumnTraversalType)
} // namespace ppBandEnums
using ppBandEnums::TppColumnTraversalType;
using ppBandEnums::TppPrintHeightType;

// A horizontal strip of a report whose components print together. The report owns its bands; a band
// owns its components, which print in the order they were added.
class VANDREL_HOST_EXPORT TppBand : public TppCommunicator
{
    Q_OBJECT
    Q_CLASSINFO("ppLengths", "Height")
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(ppBandEnums::TppPrintHeightType PrintHeight READ PrintHeight WRITE SetPrintHeight)
    Q_PROPERTY(bool Save READ Save WRITE SetSave)

public:
    explicit TppBand(TComponent *owner = nullptr);

    // The band's height in thousandths of a millimetre; a dynamic band grows beyond it as its components
    // stretch.
    int Height() const { return FHeight; }
    // Raises Exception for a height no page can hold (ppRefusedSize).
    void SetHeight(int heightMMThou);
    // An invisible band prints nothing and takes no space.
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible) { FVisible = visible; }
    // Static bands print at their height; dynamic ones grow with stretching components and may continue on
    // the next page.
    TppPrintHeightType PrintHeight() const { return FPrintHeight; }
    void SetPrintHeight(TppPrintHeightType printHeight) { FPrintHeight = printHeight; }
    // Whether the band's components go into a text file made from the report.
    bool Save() const { return FSave; }
    void SetSave(bool save) { FSave = save; }

    // The report that owns the band.
    TppReport *Report() const;
    // The components the band owns, in print order.
    QList<TppComponent *> Objects() const;

    // Times the band printed completely in the current run (a band continued over pages counts once).
    int PrintCount() const { return FPrintCount; }
    void SetPrintCount(int count) { FPrintCount = count; }
    // Set while the band continues on a page what it began on an earlier one.
    bool Overflow() const { return FOverflow; }
    void SetOverflow(bool overflow) { FOverflow = overflow; }

private:
    int FHeight = 6350;
    bool FVisible = true;
    TppPrintHeightType FPrintHeight = ppBandEnums::phStatic;
    bool FSave = false;
    int FPrintCount = 0;
    bool FOverflow = false;
};

// Printed once, at the start of the report on the first page.
class VANDREL_HOST_EXPORT TppTitleBand : public TppBand
{
    Q_OBJECT
public:
    explicit TppTitleBand(TComponent *owner = nullptr);
};

// Printed at the top of every page.
class VANDREL_HOST_EXPORT TppHeaderBand : public TppBand
{
    Q_OBJECT
public:
    explicit TppHeaderBand(TComponent *owner = nullptr);
};

// Printed once for each record of the report's pipeline (once when it has none). With several
// Columns each print takes the next column, in the order ColumnTraversal gives, and its components
// are placed from that column's left edge; the band's height is the height of one row. A dynamic band
// that overflows its column goes on at the top of the next column (of its row, across), and only on
// the next page when it overflowed the last column.
class VANDREL_HOST_EXPORT TppDetailBand : public TppBand
{
    Q_OBJECT
    Q_CLASSINFO("ppLengths", "ColumnWidth")
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
    Q_PROPERTY(int ColumnWidth READ ColumnWidth WRITE SetColumnWidth)
    Q_PROPERTY(QStringList ColumnPositions READ ColumnPositions WRITE SetColumnPositions)
    Q_PROPERTY(
        ppBandEnums::TppColumnTraversalType ColumnTraversal READ ColumnTraversal WRITE SetColumnTraversal)

public:
    explicit TppDetailBand(TComponent *owner = nullptr);

    // How many columns the detail band prints in across the page; at least 1.
    int Columns() const { return FColumns; }
    void SetColumns(int columns) { FColumns = columns < 1 ? 1 : columns; }
    // 0: the width between the page margins shared equally by the columns.
    int ColumnWidth() const { return FColumnWidth; }
    void SetColumnWidth(int widthMMThou) { FColumnWidth = widthMMThou < 0 ? 0 : widthMMThou; }
    // The left edge of each column in mm-thou from the left margin, one integer per entry, kept as
    // text so that a template stores it as a list; columns without an entry follow ColumnWidth.
    QStringList ColumnPositions() const { return FColumnPositions; }
    void SetColumnPositions(const QStringList &positionsMMThou) { FColumnPositions = positionsMMThou; }
    // Records fill the columns row by row (left to right) or each column down the page first (top to bottom).
    TppColumnTraversalType ColumnTraversal() const { return FColumnTraversal; }
    void SetColumnTraversal(TppColumnTraversalType traversal) { FColumnTraversal = traversal; }

    // Where column (from 0) begins, measured from the left margin, on a page whose width between
    // the margins is printableWidthMMThou.
    int ColumnLeftMMThou(int column, int printableWidthMMThou) const;
    // The width of every column: ColumnWidth, or the printable width shared equally.
    int ColumnWidthMMThou(int printableWidthMMThou) const;

private:
    int FColumns = 1;
    int FColumnWidth = 0;
    QStringList FColumnPositions;
    TppColumnTraversalType FColumnTraversal = ppBandEnums::ctLeftToRight;
};

// Printed at the bottom of every page; its height is kept free on each page.
class VANDREL_HOST_EXPORT TppFooterBand : public TppBand
{
    Q_OBJECT
public:
    explicit TppFooterBand(TComponent *owner = nullptr);
};

// Printed once, after the last record.
class VANDREL_HOST_EXPORT TppSummaryBand : public TppBand
{
    Q_OBJECT
public:
    explicit TppSummaryBand(TComponent *owner = nullptr);
};

// The bands a group prints where it starts and where it ends.
class VANDREL_HOST_EXPORT TppGroupBand : public TppBand
{
    Q_OBJECT
    Q_PROPERTY(TppGroup *Group READ Group WRITE SetGroup)

public:
    explicit TppGroupBand(TComponent *owner = nullptr);
    // The group whose start or end the band prints at.
    TppGroup *Group() const { return FGroup; }
    void SetGroup(TppGroup *group);
    void Notification(TComponent *component, TOperation operation) override;

private:
    TppGroup *FGroup = nullptr;
};

// Prints where its group starts: at the report's start and whenever the group's break value changes, and
// again on each new page when the group says so.
class VANDREL_HOST_EXPORT TppGroupHeaderBand : public TppGroupBand
{
    Q_OBJECT
public:
    explicit TppGroupHeaderBand(TComponent *owner = nullptr);
};

// Prints where its group ends: before the break value changes and at the report's end, so it can show the
// group's totals.
class VANDREL_HOST_EXPORT TppGroupFooterBand : public TppGroupBand
{
    Q_OBJECT
public:
    explicit TppGroupFooterBand(TComponent *owner = nullptr);
};
