// Source/components/VandrelControls_Pager.cpp
//
// The page break: when a band print breaks the page, how the break is made through the host's
// overflow, how it shows in the designer, and how its minimum height travels between the report's
// units and templates.
#include "Source/components/VandrelControls.h"

#include "Host/core/Units.h"
#include "Host/report/PopupMenu.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

TQxCustomPager::TQxCustomPager(TComponent *owner) : TVandrelCustomComponent(owner)
{
    SetParentWidth(true); // spans the band
    SetParentHeight(false);
    SetTransparent(false);
    SetShiftWithParent(false);
    SetStretch(true);
    SetSpHeight(16);
    // Behind the others of its band, so it is laid out before what shifts relative to it.
    SendToBack();
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

void TQxCustomPager::SetForcePageBreak(bool value)
{
    FForcePageBreak = value;
    notifyDesigner();
}

float TQxCustomPager::GetMinHeight() const
{
    if (IsWriting())
        return static_cast<float>(FMinHeight);
    return static_cast<float>(ppFromMMThousandths(FMinHeight, Units()));
}

void TQxCustomPager::SetMinHeight(float value)
{
    if (IsLoadingOrReading()) {
        FMinHeight = static_cast<qint32>(std::trunc(value)); // templates hold thousandths of a millimetre
        return;
    }
    const qint32 minHeightMMThou = value <= 0 ? 0 : ppToMMThousandths(value, Units());
    if (minHeightMMThou == FMinHeight)
        return;
    FMinHeight = minHeightMMThou;
    // No minimum means nothing to decide: the page break is switched off.
    if (minHeightMMThou == 0)
        SetVisible(false);
    InvalidateDesignControl();
    PropertyChange();
    Reset();
}

// ---------------------------------------------------------------------------------------------------
// Print cycle
// ---------------------------------------------------------------------------------------------------

void TQxCustomPager::Init()
{
    FDoPageBreak = false;
    TVandrelCustomComponent::Init();
}

void TQxCustomPager::PageStart()
{
    TVandrelCustomComponent::PageStart();
    FPrinted = false;
}

void TQxCustomPager::AfterPrint()
{
    TVandrelCustomComponent::AfterPrint();
    // FPrinted only keeps one band print from deciding twice; the band's next print decides anew.
    FPrinted = false;
}

void TQxCustomPager::SaveToCache(int aIndex)
{
    TVandrelCustomComponent::SaveToCache(aIndex);
    FDoPageBreakAtPageStart.insert(aIndex, FDoPageBreak);
}

void TQxCustomPager::RestoreFromCache(int aIndex)
{
    TVandrelCustomComponent::RestoreFromCache(aIndex);
    FDoPageBreak = FDoPageBreakAtPageStart.value(aIndex, false);
}

void TQxCustomPager::DoDecidePageBreak()
{
    if (DecidePageBreak)
        DecidePageBreak(this, FDoPageBreak);
    sendScriptEvent(raEventId::DecidePageBreak, QStringLiteral("DecidePageBreak"), &FDoPageBreak);
}

void TQxCustomPager::CalcSpaceUsed()
{
    if (printing())
        closePropertiesEditor();
    // Still set from the last pass only when that pass broke the page and this pass continues the
    // band at the top of the new one.
    const bool continuesItsBreak = Overflow();
    SetOverflow(false);
    SetSpaceUsed(0);
    if (!Visible() || !printing())
        return;
    if (FPrinted) {
        FDoPageBreak = false;
        return;
    }
    FPrinted = true;

    const int availableMMThou = PrintRectMMThou().height();
    if (FForcePageBreak)
        FDoPageBreak = !FDoPageBreak; // the pass that continues a forced break does not break again
    else
        FDoPageBreak = availableMMThou < FMinHeight;
    DoDecidePageBreak();
    // A new page offers no more room than this one: breaking again would add pages for ever.
    if (continuesItsBreak)
        FDoPageBreak = false;

    if (FDoPageBreak) {
        SetOverflow(true);
        SetSpaceUsed(availableMMThou);
    }
}

// ---------------------------------------------------------------------------------------------------
// Designer
// ---------------------------------------------------------------------------------------------------

void TQxCustomPager::PaintDesignControl(QPainter &painter)
{
    const int widthPixels = spWidth();
    const int heightPixels = spHeight();
    const QRect bar(0, 0, widthPixels, heightPixels);
    QColor fill(Qt::white);
    QColor outline(0xC0, 0xC0, 0xC0);
    if (Visible()) {
        fill = FForcePageBreak ? QColor(Qt::red) : QColor(0xC0, 0xC0, 0xC0);
        outline = fill;
    }

    painter.save();
    painter.setBrush(QBrush(fill, Qt::DiagCrossPattern));
    painter.setPen(QPen(outline, 1, Qt::DotLine));
    painter.drawRect(QRect(0, 0, widthPixels - 1, heightPixels - 1));

    // The name on white, in silver, in the middle of the bar.
    const QFont font = Font()->toQFont();
    painter.setFont(font);
    const QFontMetrics metrics(font, painter.device());
    const QString name = UserName();
    const QRect nameRect = metrics.boundingRect(bar, Qt::AlignCenter | Qt::TextSingleLine, name);
    painter.fillRect(nameRect, Qt::white);
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    painter.drawText(bar, Qt::AlignCenter | Qt::TextSingleLine, name);
    painter.restore();
}

void TQxCustomPager::PopupMenuClick(TppPopupMenu *aMenu)
{
    TVandrelCustomComponent::PopupMenuClick(aMenu);
    // A page break always stretches and never prints again on an overflow.
    for (const QString &name : {QStringLiteral("Stretch"), QStringLiteral("ReprintOnOverflow")}) {
        if (TppMenuItem *item = aMenu->ItemByName(name))
            item->SetVisible(false);
    }
}

// ---------------------------------------------------------------------------------------------------
// TQxPageBreak and its scripting description
// ---------------------------------------------------------------------------------------------------

TQxPageBreak::TQxPageBreak(TComponent *owner) : TQxCustomPager(owner) { }

tQxCustomPagerRTTI::tQxCustomPagerRTTI() : tVandrelCustomComponentRTTI(&TQxPageBreak::staticMetaObject)
{
    AddEvent(QStringLiteral("DecidePageBreak"), raEventId::DecidePageBreak)
        .AddParam(QStringLiteral("DoPageBreak"), daBoolean, nullptr, {}, true);
}
