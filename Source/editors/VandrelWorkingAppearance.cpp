// Source/editors/VandrelWorkingAppearance.cpp
//
// The working-appearance area: the edit mode, the two rows of tabs and the visibility box, each written
// through the component's setters, which load the chosen appearance and report the change.
#include "Source/editors/VandrelWorkingAppearance.h"

#include "Source/VandrelStrings.h"
#include "Source/calendar/VandrelCalendarControls.h"
#include "ui_VandrelWorkingAppearance.h"

#include <QSignalBlocker>

TVandrelWorkingAppearance::TVandrelWorkingAppearance(QWidget *parent)
    : TVandrelEditorBlock(parent), ui(std::make_unique<Ui::TVandrelWorkingAppearance>())
{
    ui->setupUi(this);
    // Item and tab indexes are the ordinals of the edit mode, the day type and the weekday.
    ui->EditMode->addItems({QString(rsEMAllDifferent), QString(rsEMMonthsDifferent),
                            QString(rsEMDaysDifferent), QString(rsEMAllSame)});
    for (const char *month : {"In Month", "Out Of Month"})
        ui->MonthTabs->addTab(QLatin1String(month));
    for (const char *day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
        ui->DayTabs->addTab(QLatin1String(day));
    for (QTabBar *tabs : {ui->MonthTabs, ui->DayTabs}) {
        tabs->setDrawBase(false);
        tabs->setExpanding(false);
        tabs->setUsesScrollButtons(false);
        tabs->setElideMode(Qt::ElideNone);
    }
    ui->DayTabs->setDocumentMode(true);
    ui->commonLayout->addStretch();
    // The controls keep their height; the room left goes below the visibility box.
    ui->dayLayout->addStretch();
    connect(ui->EditMode, &QComboBox::activated, this, &TVandrelWorkingAppearance::EditModeClick);
    connect(ui->MonthTabs, &QTabBar::currentChanged, this, &TVandrelWorkingAppearance::MonthTabsChange);
    connect(ui->DayTabs, &QTabBar::currentChanged, this, &TVandrelWorkingAppearance::DayTabsChange);
    connect(ui->isVisible, &QCheckBox::clicked, this, &TVandrelWorkingAppearance::isVisibleClick);
}

TVandrelWorkingAppearance::~TVandrelWorkingAppearance() = default;

void TVandrelWorkingAppearance::AddAppearanceControl(QWidget *control)
{
    ui->dayLayout->insertWidget(ui->dayLayout->indexOf(ui->isVisible), control);
}

void TVandrelWorkingAppearance::AddCommonControl(QWidget *control)
{
    // Above the stretch that keeps the column at the top.
    ui->commonLayout->insertWidget(ui->commonLayout->count() - 1, control);
}

void TVandrelWorkingAppearance::SetVisibilityCaption(const QString &caption)
{
    ui->isVisible->setText(caption);
}

tQxCalendarSettings *TVandrelWorkingAppearance::settings() const
{
    return qxCalendarSettings(Component());
}

void TVandrelWorkingAppearance::Refresh()
{
    tQxCalendarSettings *calendar = settings();
    if (!calendar)
        return;
    ui->EditMode->setCurrentIndex(int(calendar->EditMode()));
    {
        const QSignalBlocker quietMonths(ui->MonthTabs);
        const QSignalBlocker quietDays(ui->DayTabs);
        ui->MonthTabs->setCurrentIndex(int(calendar->WorkingDayType()));
        ui->DayTabs->setCurrentIndex(int(calendar->WorkingDay()));
    }
    ui->isVisible->setChecked(Component()->Visible());
}

void TVandrelWorkingAppearance::EditModeClick(int index)
{
    if (updating())
        return;
    settings()->SetEditMode(tQxCalendarEditMode(index));
    written();
}

void TVandrelWorkingAppearance::MonthTabsChange(int index)
{
    if (updating() || index < 0)
        return;
    // The component shows the chosen appearance as its own; the refresh puts it into the controls.
    settings()->SetWorkingDayType(tQxDayType(index));
    written();
}

void TVandrelWorkingAppearance::DayTabsChange(int index)
{
    if (updating() || index < 0)
        return;
    settings()->SetWorkingDay(tQxCalendarWeekDays(index));
    written();
}

void TVandrelWorkingAppearance::isVisibleClick(bool checked)
{
    if (updating())
        return;
    Component()->SetVisible(checked);
    written();
}
