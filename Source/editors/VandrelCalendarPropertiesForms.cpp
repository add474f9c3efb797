// Source/editors/VandrelCalendarPropertiesForms.cpp
//
// The calendar editors: each builds its twin, then adds the calendar data page, arranges the appearance
// page around the working appearance, and leaves visibility out of the switches.
#include "Source/editors/VandrelCalendarPropertiesForms.h"

#include "Source/calendar/VandrelCalendarControls.h"
#include "Source/controls/VandrelPropertyList.h"
#include "Source/editors/VandrelAppearancePage.h"
#include "Source/editors/VandrelCalendarDataPage.h"
#include "Source/editors/VandrelEditorWindow.h"
#include "Source/editors/VandrelFontBlock.h"
#include "Source/editors/VandrelWorkingAppearance.h"

#include <QTabWidget>
#include <QVBoxLayout>

using namespace VandrelEnums;

namespace {

// Finds a child by object name. The assertion acts only in debug builds; elsewhere a missing part
// comes back as nullptr.
template<typename Widget> Widget *part(QWidget *editor, const char *name)
{
    auto *widget = editor->findChild<Widget *>(QLatin1String(name));
    Q_ASSERT_X(widget, "calendar editor", name);
    return widget;
}

// What the calendar editors add to their twin, once the twin is built.
class tCalendarExtension
{
public:
    // Replaces the twin's page appearancePage with one of the same name and caption holding the working
    // appearance, and puts the calendar data page before it.
    tCalendarExtension(QWidget *editor, const char *appearancePage, const QString &visibilityCaption)
        : FEditor(editor)
    {
        auto *pages = part<QTabWidget>(editor, "PageControl");
        QWidget *twinPage = part<QWidget>(editor, appearancePage);
        // The replacement page goes in at the same index and keeps the same caption, so the tab
        // order stays as the twin built it.
        const int index = pages->indexOf(twinPage);
        const QString caption = pages->tabText(index);

        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(4, 4, 4, 4);
        // Both blocks are owned by their page widgets, which the tab widget takes over through
        // insertTab.
        working = new TVandrelWorkingAppearance(page);
        working->setObjectName(QStringLiteral("WorkingAppearance"));
        working->SetVisibilityCaption(visibilityCaption);
        layout->addWidget(working);
        // removeTab does not delete the page, so the twin's controls stay reachable by part()
        // until they have been moved.
        pages->removeTab(index);
        pages->insertTab(index, page, caption);
        // The twin's page goes once its controls have moved (moveTwinPage); until then its name passes.
        twinPage->setObjectName(QString());
        // The new page takes the old name, so later lookups of appearancePage find the page that
        // holds the working appearance.
        page->setObjectName(QLatin1String(appearancePage));
        FTwinPage = twinPage;

        auto *dataPage = new QWidget;
        dataPage->setObjectName(QStringLiteral("tsCalendarData"));
        auto *dataLayout = new QVBoxLayout(dataPage);
        dataLayout->setContentsMargins(0, 0, 0, 0);
        data = new TVandrelCalendarDataPage(dataPage);
        data->setObjectName(QStringLiteral("CalendarDataPage"));
        dataLayout->addWidget(data);
        // Inserting at the same index pushes the appearance page one place right, so "Calendar
        // Data" comes before it.
        pages->insertTab(index, dataPage, QStringLiteral("Calendar Data"));
    }

    // Visibility is edited per appearance, inside the tabs.
    void leaveVisibilityOutOfSwitches()
    {
        auto *switches = part<TVandrelPropertyList>(FEditor, "Properties");
        // bpVisible is added to the twin's exclusions; the exclusions it already has stay in
        // place.
        tQxBoolProperties exclusions = switches->Exclusions();
        exclusions.include(bpVisible);
        switches->SetExclusions(exclusions);
    }

    // The twin's page is empty once its controls have moved.
    void dropTwinPage() { delete FTwinPage; }

    // Set by the constructor; the editor passes both to AddBlocks so that they are bound and
    // refreshed with the rest.
    TVandrelWorkingAppearance *working = nullptr;
    TVandrelCalendarDataPage *data = nullptr;

private:
    QWidget *FEditor;
    // Deleted by dropTwinPage together with whatever is still in it, so every control to keep must
    // have moved before then.
    QWidget *FTwinPage = nullptr;
};

// The text-like editors: the font inside the tabs; alignment, leading, last-line justification, tab stops
// and the report's colours beside them.
void arrangeTextAppearance(QWidget *editor, tCalendarExtension &calendar)
{
    // This is the appearance block itself, looked up by its own name; the renaming of the tab
    // pages does not touch it.
    auto *appearance = part<TVandrelAppearancePage>(editor, "AppearancePage");
    TVandrelFontBlock *font = appearance->FontBlock();
    // The common controls are detached first, so they are not carried into the per-appearance tabs
    // with the font block.
    const QList<QWidget *> common = font->DetachCommonControls();
    calendar.working->AddAppearanceControl(font);
    for (QWidget *control : common)
        calendar.working->AddCommonControl(control);
    // The rest of the page (justification, tab stops, colours) is stacked to fit the narrow column
    // beside the tabs.
    appearance->StackColumns();
    calendar.working->AddCommonControl(appearance);
}

void finish(QWidget *editor, tCalendarExtension &calendar, bool sizeable)
{
    // Runs last, after the constructor has moved the controls it needs out of the twin's page.
    calendar.dropTwinPage();
    calendar.leaveVisibilityOutOfSwitches();
    qxPlaceEditorWindow(editor, sizeable);
}

// The caption of the box that shows or hides the chosen appearance: "Visible" for the text and
// calculation editors, "Enabled" for the others.
const QString visibleCaption = QStringLiteral("Visible");
const QString enabledCaption = QStringLiteral("Enabled");

} // namespace

TVandrelCalendarTextProperties::TVandrelCalendarTextProperties(TComponent *owner,
                                                               TVandrelCustomComponent *component)
    : TVandrelTextProperties(owner, component)
{
    // Throws before any calendar page is added, once the twin editor is already built.
    RequireComponent(qobject_cast<TQxCalendarText *>(component));
    tCalendarExtension calendar(this, "tsAppearance", visibleCaption);
    arrangeTextAppearance(this, calendar);
    // The twin has already bound the component, so the two new blocks are bound to it and the
    // whole editor refreshes.
    AddBlocks({calendar.data, calendar.working});
    // Only the text and coded-field editors pass true for a sizeable window.
    finish(this, calendar, true);
}

TVandrelCalendarDBTextProperties::TVandrelCalendarDBTextProperties(TComponent *owner,
                                                                   TVandrelCustomComponent *component)
    : TVandrelDBTextProperties(owner, component)
{
    RequireComponent(qobject_cast<TQxCalendarDBText *>(component));
    tCalendarExtension calendar(this, "tsAppearance", enabledCaption);
    arrangeTextAppearance(this, calendar);
    AddBlocks({calendar.data, calendar.working});
    finish(this, calendar, false);
}

TVandrelCalendarCodedFieldProperties::TVandrelCalendarCodedFieldProperties(TComponent *owner,
                                                                           TVandrelCustomComponent *component)
    : TVandrelCodedFieldProperties(owner, component)
{
    RequireComponent(qobject_cast<TQxCalendarCodedField *>(component));
    tCalendarExtension calendar(this, "tsAppearance", enabledCaption);
    arrangeTextAppearance(this, calendar);
    AddBlocks({calendar.data, calendar.working});
    finish(this, calendar, true);
}

TVandrelCalendarDBCalcProperties::TVandrelCalendarDBCalcProperties(TComponent *owner,
                                                                   TVandrelCustomComponent *component)
    : TVandrelDBCalcProperties(owner, component)
{
    RequireComponent(qobject_cast<TQxCalendarDBCalc *>(component));
    tCalendarExtension calendar(this, "tsAppearance", visibleCaption);
    arrangeTextAppearance(this, calendar);
    AddBlocks({calendar.data, calendar.working});
    finish(this, calendar, false);
}

TVandrelCalendarShapeProperties::TVandrelCalendarShapeProperties(TComponent *owner,
                                                                 TVandrelCustomComponent *component)
    : TVandrelShapeProperties(owner, component)
{
    RequireComponent(qobject_cast<TQxCalendarShape *>(component));
    tCalendarExtension calendar(this, "tsAppearance", enabledCaption);
    // The brush and the frame inside the tabs; the report's colours beside them.
    calendar.working->AddAppearanceControl(part<QWidget>(this, "grpBrush"));
    calendar.working->AddAppearanceControl(part<QWidget>(this, "grpPen"));
    calendar.working->AddCommonControl(part<QWidget>(this, "btnColors"));
    AddBlocks({calendar.data, calendar.working});
    finish(this, calendar, false);
}

TVandrelCalendarLineProperties::TVandrelCalendarLineProperties(TComponent *owner,
                                                               TVandrelCustomComponent *component)
    : TVandrelLineProperties(owner, component)
{
    RequireComponent(qobject_cast<TQxCalendarLine *>(component));
    // The line editor's twin keeps its pen on a page named "tsPen", so that is the page replaced.
    tCalendarExtension calendar(this, "tsPen", enabledCaption);
    calendar.working->AddAppearanceControl(part<QWidget>(this, "PenBlock"));
    calendar.working->AddCommonControl(part<QWidget>(this, "btnColors"));
    AddBlocks({calendar.data, calendar.working});
    finish(this, calendar, false);
}
