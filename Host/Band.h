// Host/Band.h
#pragma once
#include "Host/Communicator.h"

#include <QList>

class TppComponent;
class TppGroup;
class TppReport;
Q_MOC_INCLUDE("Host/Group.h")

namespace ppBandEnums {
Q_NAMESPACE
// A static band always takes its designed height and never splits across pages; a dynamic band grows
// with its stretching components and continues on the next page when they overflow.
enum TppPrintHeightType { phStatic, phDynamic };
Q_ENUM_NS(TppPrintHeightType)
} // namespace ppBandEnums
using namespace ppBandEnums;

// A horizontal strip of a report whose components print together. The report owns its bands; a band
// owns its components, which print in the order they were added.
class TppBand : public TppCommunicator
{
    Q_OBJECT
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(ppBandEnums::TppPrintHeightType PrintHeight READ PrintHeight WRITE SetPrintHeight)
    Q_PROPERTY(bool Save READ Save WRITE SetSave)

public:
    explicit TppBand(TComponent *owner = nullptr);

    int Height() const { return FHeight; }
    void SetHeight(int heightMMThou) { FHeight = heightMMThou; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible) { FVisible = visible; }
    TppPrintHeightType PrintHeight() const { return FPrintHeight; }
    void SetPrintHeight(TppPrintHeightType printHeight) { FPrintHeight = printHeight; }
    // Whether the band's components go into a text file made from the report.
    bool Save() const { return FSave; }
    void SetSave(bool save) { FSave = save; }

    TppReport *Report() const;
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
    TppPrintHeightType FPrintHeight = phStatic;
    bool FSave = false;
    int FPrintCount = 0;
    bool FOverflow = false;
};

// Printed once, at the start of the report on the first page.
class TppTitleBand : public TppBand
{
    Q_OBJECT
public:
    explicit TppTitleBand(TComponent *owner = nullptr);
};

// Printed at the top of every page.
class TppHeaderBand : public TppBand
{
    Q_OBJECT
public:
    explicit TppHeaderBand(TComponent *owner = nullptr);
};

// Printed once for each record of the report's pipeline (once when it has none).
class TppDetailBand : public TppBand
{
    Q_OBJECT
public:
    explicit TppDetailBand(TComponent *owner = nullptr);
};

// Printed at the bottom of every page; its height is kept free on each page.
class TppFooterBand : public TppBand
{
    Q_OBJECT
public:
    explicit TppFooterBand(TComponent *owner = nullptr);
};

// Printed once, after the last record.
class TppSummaryBand : public TppBand
{
    Q_OBJECT
public:
    explicit TppSummaryBand(TComponent *owner = nullptr);
};

// The bands a group prints where it starts and where it ends.
class TppGroupBand : public TppBand
{
    Q_OBJECT
    Q_PROPERTY(TppGroup *Group READ Group WRITE SetGroup)

public:
    explicit TppGroupBand(TComponent *owner = nullptr);
    TppGroup *Group() const { return FGroup; }
    void SetGroup(TppGroup *group);
    void Notification(TComponent *component, TOperation operation) override;

private:
    TppGroup *FGroup = nullptr;
};

class TppGroupHeaderBand : public TppGroupBand
{
    Q_OBJECT
public:
    explicit TppGroupHeaderBand(TComponent *owner = nullptr);
};

class TppGroupFooterBand : public TppGroupBand
{
    Q_OBJECT
public:
    explicit TppGroupFooterBand(TComponent *owner = nullptr);
};
