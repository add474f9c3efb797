// Host/report/Engine_Bands.cpp
//
// The engine laying bands out on a page: a band's components placed, stretched, shifted and split where
// the page ends, regions inside bands, static bands, and detail bands of several columns.
#include "Host/core/Exception.h"
#include "Host/output/DrawCommand.h"
#include "Host/output/DrawCommandPool.h"
#include "Host/output/Page.h"
#include "Host/report/Band.h"
#include "Host/report/Engine_p.h"
#include "Host/report/Group.h"
#include "Host/report/Region.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

using namespace ppBandEnums;
using namespace ppReportEnums;

namespace {

// What a ParentHeight component prints: the parent's designed height below its top.
void applyParentHeight(TppComponent *component, const ParentArea &parent, int componentTopMMThou)
{
    if (component->ParentHeight() && component->SpaceUsed() > 0)
        component->SetSpaceUsed(parent.parentHeightBelow(componentTopMMThou));
}

// A component drawn down to its parent's bottom on the page, settled once that is known.
struct ParentStretcher
{
    TppDrawCommand *command = nullptr;
    int topMMThou = 0; // parent-relative
    bool stretchesItself = false; // its own content may reach further down than the parent's bottom
};

// StretchWithParent: its own content does not make the parent grow (unless it stretches itself);
// it is drawn down to wherever the parent ends.
bool stretchesWithParent(const TppStretchable *stretchable)
{
    return stretchable && stretchable->StretchWithParent();
}

void stretchToParentBottom(const QList<ParentStretcher> &stretchers, int parentHeightMMThou)
{
    for (const ParentStretcher &stretcher : stretchers) {
        QRect bounds = stretcher.command->BoundsMMThou();
        const int toParentBottom = std::max(0, parentHeightMMThou - stretcher.topMMThou);
        bounds.setHeight(stretcher.stretchesItself ? std::max(bounds.height(), toParentBottom)
                                                   : toParentBottom);
        stretcher.command->SetBoundsMMThou(bounds);
    }
}

// ShiftWithParent: printed last, at its designed distance from the bottom of the parent as it ended
// up. One that another component shifts relative to stays where it is designed, so that the other
// has a place to follow.
bool shiftsWithParent(const TppStretchable *stretchable, const QList<TppComponent *> &siblings)
{
    if (!stretchable || !stretchable->ShiftWithParent() || stretchable->ParentHeight())
        return false;
    for (const TppComponent *sibling : siblings) {
        const auto *other = qobject_cast<const TppStretchable *>(sibling);
        if (other && other->ShiftRelativeTo() == stretchable)
            return false;
    }
    return true;
}

// A page break: where it breaks, what lies below it in its band goes on to the next page with it.
bool breaksPage(const TppComponent *component)
{
    const auto *stretchable = qobject_cast<const TppStretchable *>(component);
    return stretchable && stretchable->BreaksPage();
}

// Whether the stretchable follows target through its ShiftRelativeTo chain.
bool shiftsBelow(const TppStretchable *stretchable, const TppComponent *target)
{
    int links = 0;
    for (const TppStretchable *link = stretchable ? stretchable->ShiftRelativeTo() : nullptr; link;
         link = link->ShiftRelativeTo()) {
        if (link == target)
            return true;
        if (++links > 10000)
            break; // a chain that loops never reaches the target
    }
    return false;
}

} // namespace

// ---- Bands --------------------------------------------------------------------------------------

bool TppEngine::Private::groupStartFits(int groupIndex) const
{
    // A kept-together group needs room for its header and its first detail at their designed heights.
    int needed = 0;
    if (const TppGroupHeaderBand *header = groups[groupIndex]->HeaderBand(); header && header->Visible())
        needed += header->Height();
    if (const TppDetailBand *detail = report->DetailBand(); detail && detail->Visible())
        needed += detail->Height();
    return needed <= bodyBottom - cursor;
}

BandResult TppEngine::Private::printBandStep(TppBand *band, bool continuing)
{
    auto *detail = qobject_cast<TppDetailBand *>(band);
    if (detail && detail->Columns() > 1 && detail->Visible())
        return detail->ColumnTraversal() == ctTopToBottom ? printDown(detail, continuing)
                                                          : printAcross(detail, continuing);
    // Any other band starts below everything the columns printed.
    columns.open = false;
    return printBand(band, continuing, bodyStrip());
}

Strip TppEngine::Private::columnStrip(const TppDetailBand *detail, int column) const
{
    return {bodyLeft + detail->ColumnLeftMMThou(column, bodyWidth), detail->ColumnWidthMMThou(bodyWidth)};
}

BandResult TppEngine::Private::printAcross(TppDetailBand *detail, bool continuing)
{
    if (!columns.open)
        columns = ColumnBlock {true, 0, cursor, cursor, cursor};
    for (;;) {
        cursor = columns.topMMThou;
        const BandResult result = printBand(detail, continuing, columnStrip(detail, columns.column));
        if (result == BandResult::NoRoom) {
            cursor = columns.bottomMMThou;
            return result; // the cell starts the next page's first row
        }
        columns.bottomMMThou = std::max(columns.bottomMMThou, cursor);
        cursor = columns.bottomMMThou;
        if (result == BandResult::FitThenNewPage) {
            columns.open = false;
            return result; // a page break ends the page, not only the row
        }
        const bool lastColumn = columns.column + 1 == detail->Columns();
        if (result == BandResult::Overflow && lastColumn)
            return result; // the rest starts the next page's first row
        // After the last column the next print starts a new row, below the row's tallest cell; a cell
        // that overflowed goes on in the next column of its row.
        ++columns.column;
        if (lastColumn)
            columns.open = false;
        if (result == BandResult::Fit)
            return result;
        continuing = true;
    }
}

BandResult TppEngine::Private::printDown(TppDetailBand *detail, bool continuing)
{
    if (!columns.open)
        columns = ColumnBlock {true, 0, cursor, cursor, cursor};
    for (;;) {
        cursor = columns.columnCursorMMThou;
        const BandResult result = printBand(detail, continuing, columnStrip(detail, columns.column));
        if (result == BandResult::Fit || result == BandResult::FitThenNewPage) {
            columns.columnCursorMMThou = cursor;
            columns.bottomMMThou = std::max(columns.bottomMMThou, cursor);
            cursor = columns.bottomMMThou;
            if (result == BandResult::FitThenNewPage)
                columns.open = false; // a page break ends the page, not only the column
            return result;
        }
        if (result == BandResult::Overflow)
            columns.bottomMMThou = std::max(columns.bottomMMThou, cursor);
        if (columns.column + 1 >= detail->Columns()) {
            cursor = columns.bottomMMThou;
            return result; // the last column is full: the page ends
        }
        // The next column takes what did not fit, from the top of the block: a band that overflowed
        // goes on there, one that found no room starts there.
        ++columns.column;
        columns.columnCursorMMThou = columns.topMMThou;
        continuing = continuing || result == BandResult::Overflow;
    }
}

TppDrawCommand *TppEngine::Private::placeOnPage(TppComponent *component)
{
    // A page that only counts is laid out like any other but never drawn: its commands are built only
    // where building them does more than fill them in, for the component or for an application that
    // hears of each one.
    if (page->CountingOnly() && component->DrawCommandOnlyDraws() && !component->OnDrawCommandCreate)
        return nullptr;
    // Owned until the page takes it: a component or handler that raises on the way frees it. A
    // component's commands are all of one class, so one from an earlier page serves as well as new.
    std::unique_ptr<TppDrawCommand> command = spareCommands->Take(commandClasses.value(component));
    if (!command) {
        command = component->CreateDrawCommand();
        if (!command)
            return nullptr;
        commandClasses.insert(component, command->metaObject());
    }
    component->PropertiesToDrawCommand(command.get());
    component->DoDrawCommandCreate(command.get()); // the application may still change what is drawn
    if (!page->CountingOnly() && report->SecondPass())
        pageErrorLog().NoteCommand(component, command.get());
    return page->AddDrawCommand(command.release());
}

QList<TppComponent *> TppEngine::Private::printOrder(const TppBand *band) const
{
    // A component shifting relative to another is laid out after it. Page breaks are laid out as early
    // as that allows, so that whether they break is known before anything below them prints.
    const QList<TppComponent *> objects = band->Objects();
    QList<TppComponent *> order;
    QSet<TppComponent *> visited;
    std::function<void(TppComponent *)> visit = [&](TppComponent *component) {
        if (visited.contains(component))
            return;
        visited.insert(component);
        if (auto *stretchable = qobject_cast<TppStretchable *>(component)) {
            if (TppStretchable *target = stretchable->ShiftRelativeTo(); target && objects.contains(target))
                visit(target);
        }
        order.append(component);
    };
    for (TppComponent *component : objects) {
        if (breaksPage(component))
            visit(component);
    }
    for (TppComponent *component : objects)
        visit(component);
    return order;
}

namespace {

// A component in a region of its own band prints with that region, not on its own.
bool placedByRegion(const TppComponent *component)
{
    const TppRegion *region = component->Region();
    return region && region->Band() == component->Band();
}

} // namespace

void TppEngine::Private::printRegionContents(TppRegion *region, bool staticBand, bool continuing,
                                             QList<TppComponent *> &printed)
{
    // The region is a small band of its own inside the band: on a dynamic band what it holds stretches
    // down to the bottom of the page's room, the region grows with it, and what does not fit continues
    // in the region's place on the next page. On a static band it is cut off at the bottom.
    const QRect area = region->PrintRectMMThou();
    const ParentArea parent {area.left(), area.top(), area.width(), region->Height()};
    const QList<TppComponent *> members = region->Objects();
    int contentBottom = 0; // region-relative
    bool overflow = false;
    QList<ParentStretcher> stretchers;
    QList<TppStretchable *> shifters;
    for (TppComponent *member : members) {
        if (!member->MayPrint())
            continue;
        auto *stretchable = qobject_cast<TppStretchable *>(member);
        if (continuing
            && (!stretchable
                || (stretchable->PrintDone() && !stretchable->ReprintOnOverflow()
                    && !stretchable->Reprint())))
            continue;
        if (!staticBand && shiftsWithParent(stretchable, members)) {
            shifters.append(stretchable);
            continue;
        }
        const int top = continuing ? 0 : member->Top();
        const int heightLeft = area.height() - top;
        if (!staticBand && heightLeft <= 0) {
            overflow = overflow || stretchable != nullptr; // below the page's room: it waits for the next
            continue;
        }
        int rectHeight = member->ParentHeight() ? parent.parentHeightBelow(top) : member->Height();
        if (!staticBand)
            rectHeight
                = stretchable && !member->ParentHeight() ? heightLeft : std::min(rectHeight, heightLeft);
        member->SetPrintRectMMThou(parent.place(member, top, rectHeight));
        member->BeforePrint();
        member->CalcSpaceUsed();
        applyParentHeight(member, parent, top);
        if (stretchable) {
            if (staticBand)
                stretchable->SetOverflow(false);
            if (stretchable->Overflow())
                overflow = true;
            else
                stretchable->SetPrintDone(true);
        }
        if (member->SpaceUsed() > 0) {
            TppDrawCommand *command = placeOnPage(member);
            if (stretchesWithParent(stretchable) && command)
                stretchers.append({command, top, stretchable->Stretch()});
            if (!stretchesWithParent(stretchable) || stretchable->Stretch())
                contentBottom = std::max(contentBottom, top + member->SpaceUsed());
        }
        printed.append(member);
    }
    // On the page it began on the region keeps at least its designed height; a continuation takes what
    // its content needs.
    int height = continuing ? contentBottom : std::max(region->SpaceUsed(), contentBottom);
    if (!overflow)
        height = printShiftersAtBottom(shifters, parent, height, area.height(), printed);
    stretchToParentBottom(stretchers, staticBand ? std::max(height, region->Height()) : height);
    region->SetSpaceUsed(height);
    region->SetOverflow(overflow);
}

int TppEngine::Private::printShiftersAtBottom(const QList<TppStretchable *> &shifters,
                                              const ParentArea &parent, int heightMMThou, int roomMMThou,
                                              QList<TppComponent *> &printed)
{
    // Each keeps the distance from the parent's bottom it was designed with (never above the parent's
    // top); the parent grows when one does not fit otherwise.
    int height = heightMMThou;
    for (TppStretchable *shifter : shifters) {
        const int distanceFromBottom = parent.designedHeightMMThou - shifter->Top();
        const int top = std::max(0, heightMMThou - distanceFromBottom);
        const int rectHeight = std::max(0, std::min(shifter->Height(), roomMMThou - top));
        shifter->SetPrintRectMMThou(parent.place(shifter, top, rectHeight));
        shifter->BeforePrint();
        shifter->CalcSpaceUsed();
        shifter->SetOverflow(false); // the part of the parent that holds it is its last
        shifter->SetPrintDone(true);
        if (shifter->SpaceUsed() > 0) {
            placeOnPage(shifter);
            height = std::max(height, top + shifter->SpaceUsed());
        }
        printed.append(shifter);
    }
    return height;
}

void TppEngine::Private::printStaticBand(TppBand *band, Strip strip)
{
    const ParentArea parent {strip.leftMMThou, cursor, strip.widthMMThou, band->Height()};
    bandAtPageTop = !bodyHasContent;
    QList<TppComponent *> printed;
    QList<ParentStretcher> stretchers;
    for (TppComponent *component : band->Objects()) {
        if (!component->MayPrint() || placedByRegion(component))
            continue;
        const int top = component->Top();
        component->SetPrintRectMMThou(parent.place(
            component, top, component->ParentHeight() ? parent.parentHeightBelow(top) : component->Height()));
        component->BeforePrint();
        component->CalcSpaceUsed();
        applyParentHeight(component, parent, top);
        // A static band never splits: what did not fit is cut off here.
        auto *stretchable = qobject_cast<TppStretchable *>(component);
        if (stretchable)
            stretchable->SetOverflow(false);
        if (auto *region = qobject_cast<TppRegion *>(component))
            printRegionContents(region, true, false, printed);
        if (component->SpaceUsed() > 0) {
            TppDrawCommand *command = placeOnPage(component);
            if (stretchesWithParent(stretchable) && command)
                stretchers.append({command, top, stretchable->Stretch()});
        }
        printed.append(component);
    }
    stretchToParentBottom(stretchers, band->Height());
    for (TppComponent *component : std::as_const(printed))
        component->AfterPrint();
    cursor += band->Height();
}

BandResult TppEngine::Private::printBand(TppBand *band, bool continuing, Strip strip)
{
    if (!band->Visible())
        return BandResult::Fit;
    const int available = bodyBottom - cursor;
    if (!continuing && band->Height() > available && bodyHasContent)
        return BandResult::NoRoom;
    if (band->PrintHeight() == phStatic) {
        printStaticBand(band, strip);
        bodyHasContent = true;
        return BandResult::Fit;
    }

    const QList<TppComponent *> order = printOrder(band);
    if (!continuing) {
        for (TppComponent *component : order) {
            if (auto *stretchable = qobject_cast<TppStretchable *>(component)) {
                stretchable->SetPrintDone(false);
                stretchable->SetOverflow(false);
            }
        }
        state.sentOn.clear();
        state.continuationMinHeightMMThou = 0;
    }
    // What a page break sent on prints here once, at its distance below the break; the list fills again
    // with what a break on this pass sends on.
    QHash<TppComponent *, int> sentOnTops;
    for (const SentOnComponent &sent : std::as_const(state.sentOn))
        sentOnTops.insert(sent.component, sent.topMMThou);
    state.sentOn.clear();
    const int continuationMinHeight = continuing ? state.continuationMinHeightMMThou : 0;
    state.continuationMinHeightMMThou = 0;
    // On a continuation only what has more to print, asks to be printed again, or was sent on prints.
    const auto printsOnThisPass = [&](TppComponent *component, const TppStretchable *stretchable) {
        return !continuing || sentOnTops.contains(component)
            || (stretchable
                && (!stretchable->PrintDone() || stretchable->ReprintOnOverflow() || stretchable->Reprint()));
    };
    band->SetOverflow(continuing);
    bandAtPageTop = !bodyHasContent;

    const ParentArea parent {strip.leftMMThou, cursor, strip.widthMMThou, band->Height()};
    QHash<TppComponent *, int> bottomOnPage; // band-relative bottoms of what printed here
    QList<TppComponent *> printed;
    QList<ParentStretcher> stretchers;
    QList<TppStretchable *> shifters;
    QSet<TppComponent *> sendingOn; // what a page break on this pass sends to the next page
    int bandBottom = 0;
    bool pending = false;
    bool progress = false;
    for (int index = 0; index < order.size(); ++index) {
        TppComponent *component = order[index];
        if (!component->MayPrint() || placedByRegion(component) || sendingOn.contains(component))
            continue;
        auto *stretchable = qobject_cast<TppStretchable *>(component);
        if (!printsOnThisPass(component, stretchable))
            continue;
        if (shiftsWithParent(stretchable, order)) {
            shifters.append(stretchable);
            continue;
        }
        const bool wasSentOn = sentOnTops.contains(component);
        int top = wasSentOn ? sentOnTops.value(component) : continuing ? 0 : component->Top();
        // Sent on, but still not printed here: it goes on waiting for the next page.
        const auto keepSentOn = [&] {
            if (wasSentOn)
                state.sentOn.append({component, top});
        };
        if (TppStretchable *target = stretchable ? stretchable->ShiftRelativeTo() : nullptr;
            target && target->Visible() && order.contains(target) && !placedByRegion(target)) {
            if (target->Overflow() || !target->PrintDone()) {
                pending = true; // it goes below the target, once the target has ended
                keepSentOn();
                continue;
            }
            const int gap = std::max(0, component->Top() - (target->Top() + target->Height()));
            if (bottomOnPage.contains(target))
                top = bottomOnPage.value(target) + gap;
        }
        const int heightLeft = available - top;
        if (heightLeft <= 0) {
            pending = pending || stretchable != nullptr || wasSentOn;
            keepSentOn();
            continue;
        }
        int rectHeight = stretchable ? heightLeft : std::min(component->Height(), heightLeft);
        if (component->ParentHeight())
            rectHeight = std::min(parent.parentHeightBelow(top), heightLeft);
        component->SetPrintRectMMThou(parent.place(component, top, rectHeight));
        component->BeforePrint();
        component->CalcSpaceUsed();
        applyParentHeight(component, parent, top);
        if (auto *region = qobject_cast<TppRegion *>(component))
            printRegionContents(region, false, continuing && !wasSentOn, printed);
        if (stretchable) {
            if (stretchable->Overflow())
                pending = true;
            else
                stretchable->SetPrintDone(true);
        }
        if (stretchable && stretchable->BreaksPage() && stretchable->Overflow()) {
            // A page break claimed the rest of the page: what is still to print at or below its top
            // goes on to the next page with it, as far below the break as it was designed, instead of
            // printing in the claimed room. What follows the break through ShiftRelativeTo goes there
            // anyway. Only page breaks do this: a component placed below a stretching memo keeps its
            // place unless it is told to shift relative to the memo.
            for (int later = index + 1; later < order.size(); ++later) {
                TppComponent *candidate = order[later];
                auto *candidateStretchable = qobject_cast<TppStretchable *>(candidate);
                if (!candidate->Visible() || placedByRegion(candidate) || sendingOn.contains(candidate)
                    || candidate->Top() < component->Top()
                    || !printsOnThisPass(candidate, candidateStretchable)
                    || shiftsWithParent(candidateStretchable, order)
                    || shiftsBelow(candidateStretchable, component))
                    continue;
                sendingOn.insert(candidate);
                state.sentOn.append({candidate, candidate->Top() - component->Top()});
            }
            // The band keeps its designed height below the break where it goes on.
            state.continuationMinHeightMMThou
                = std::max(state.continuationMinHeightMMThou, std::max(0, band->Height() - component->Top()));
        }
        const int space = component->SpaceUsed();
        if (space > 0) {
            TppDrawCommand *command = placeOnPage(component);
            progress = true;
            bottomOnPage.insert(component, top + space);
            if (stretchesWithParent(stretchable) && command)
                stretchers.append({command, top, stretchable->Stretch()});
            if (!stretchesWithParent(stretchable) || stretchable->Stretch())
                bandBottom = std::max(bandBottom, top + space);
        } else {
            // Printed nothing here (a suppressed value): what shifts relative to it moves up to its top.
            bottomOnPage.insert(component, top);
        }
        printed.append(component);
    }

    // What follows the band's final height on this page goes in last: components kept at the band's
    // bottom (only on the page the band ends), then those drawn down to it.
    int height = continuing ? std::max(bandBottom, std::min(continuationMinHeight, available))
                            : std::max(band->Height(), bandBottom);
    if (!pending)
        height = printShiftersAtBottom(shifters, parent, height, available, printed);
    stretchToParentBottom(stretchers, height);
    for (TppComponent *component : std::as_const(printed))
        component->AfterPrint();

    cursor += height;
    if (pending && !progress && bandAtPageTop)
        throw Exception(QStringLiteral("Band '%1' does not fit on a page").arg(band->Name()));
    // A continuation that printed and took nothing leaves the page as it found it, so that it does not
    // count as the page's content (a group starting on a new page does not skip another).
    if (!continuing || progress || pending || height > 0)
        bodyHasContent = true;
    if (pending && onlyPageBreaksContinue(order, shifters)) {
        // The band ends with its page break: nothing of it would print on the next page, so the break's
        // continuation is settled here and the next page starts with whatever prints next, if anything
        // does.
        endPageBreaksHere(band, order, parent, height);
        band->SetOverflow(false);
        return BandResult::FitThenNewPage;
    }
    band->SetOverflow(pending);
    return pending ? BandResult::Overflow : BandResult::Fit;
}

bool TppEngine::Private::onlyPageBreaksContinue(const QList<TppComponent *> &order,
                                                const QList<TppStretchable *> &shifters) const
{
    if (!state.sentOn.isEmpty() || !shifters.isEmpty())
        return false;
    for (const TppComponent *component : order) {
        const auto *stretchable = qobject_cast<const TppStretchable *>(component);
        if (!stretchable || !component->Visible() || placedByRegion(component))
            continue;
        const bool continues
            = !stretchable->PrintDone() || stretchable->ReprintOnOverflow() || stretchable->Reprint();
        if (continues && !(stretchable->BreaksPage() && stretchable->Overflow()))
            return false;
    }
    return true;
}

void TppEngine::Private::endPageBreaksHere(TppBand *band, const QList<TppComponent *> &order,
                                           const ParentArea &parent, int bandHeightMMThou)
{
    // Each break goes through the pass that continues it, as it would at the top of the next page, so
    // that it knows its break is done (a forced break breaks again on the band's next print); with no
    // room left it prints nothing.
    band->SetOverflow(true);
    for (TppComponent *component : order) {
        auto *stretchable = qobject_cast<TppStretchable *>(component);
        if (!stretchable || !stretchable->Visible() || placedByRegion(stretchable)
            || !stretchable->BreaksPage() || !stretchable->Overflow())
            continue;
        stretchable->SetPrintRectMMThou(parent.place(stretchable, bandHeightMMThou, 0));
        stretchable->BeforePrint();
        stretchable->CalcSpaceUsed();
        stretchable->SetOverflow(false);
        stretchable->SetPrintDone(true);
        stretchable->AfterPrint();
    }
}

// ---- Shift targets ------------------------------------------------------------------------------

bool ppIsValidStretchable(const TppComponent *component, const TppComponent *candidate)
{
    const auto *stretchable = qobject_cast<const TppStretchable *>(candidate);
    if (!component || !stretchable || stretchable == component || stretchable->Region())
        return false;
    if (!component->Band() || stretchable->Band() != component->Band())
        return false;
    for (const TppStretchable *link = stretchable; link; link = link->ShiftRelativeTo()) {
        if (link == component)
            return false;
    }
    return true;
}
