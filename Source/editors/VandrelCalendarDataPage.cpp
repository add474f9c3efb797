// Source/editors/VandrelCalendarDataPage.cpp
//
// The calendar data page: pipelines from the component's module, fields by their data type.
#include "Source/editors/VandrelCalendarDataPage.h"

#include "Host/data/DataPipeline.h"
#include "Host/data/DesignFields.h"
#include "Source/VandrelUtility.h"
#include "Source/calendar/VandrelCalendarControls.h"
#include "ui_VandrelCalendarDataPage.h"

#include <QSignalBlocker>

namespace {

// The names of pipeline's fields in field order: the field objects of an open pipeline, or what the
// designer tells of a table it keeps closed.
QStringList fieldNames(TppDataPipeline *pipeline)
{
    QStringList names;
    TStrings fields;
    QxBuildFieldList(pipeline, &fields);
    for (int i = 0; i < fields.Count(); ++i)
        names.append(fields.Strings(i));
    if (names.isEmpty()) {
        for (const TppFieldDescription &field : ppDescribeDesignFields(pipeline))
            names.append(field.name);
    }
    return names;
}

// Selects the entry whose text is name, ignoring case; none when there is none.
void selectName(QComboBox *list, const QString &name)
{
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(name.isEmpty() ? -1 : list->findText(name, Qt::MatchFixedString));
}

} // namespace

TVandrelCalendarDataPage::TVandrelCalendarDataPage(QWidget *parent)
    : TVandrelEditorBlock(parent), ui(std::make_unique<Ui::TVandrelCalendarDataPage>())
{
    ui->setupUi(this);
    connect(ui->CalendarPipeline, &QComboBox::activated, this,
            &TVandrelCalendarDataPage::CalendarPipelineClick);
    connect(ui->DateField, &QComboBox::activated, this, &TVandrelCalendarDataPage::DateFieldClick);
    connect(ui->InMonthField, &QComboBox::activated, this, &TVandrelCalendarDataPage::InMonthFieldClick);
}

TVandrelCalendarDataPage::~TVandrelCalendarDataPage() = default;

tQxCalendarSettings *TVandrelCalendarDataPage::settings() const
{
    return qxCalendarSettings(Component());
}

void TVandrelCalendarDataPage::Refresh()
{
    tQxCalendarSettings *calendar = settings();
    if (!calendar)
        return;
    TStrings pipelines;
    QxBuildPipelineList(QxPipelineOwner(Component()), &pipelines);
    {
        const QSignalBlocker quiet(ui->CalendarPipeline);
        ui->CalendarPipeline->clear();
        for (int i = 0; i < pipelines.Count(); ++i)
            ui->CalendarPipeline->addItem(pipelines.Strings(i), QVariant::fromValue(pipelines.Objects(i)));
        ui->CalendarPipeline->setCurrentIndex(
            ui->CalendarPipeline->findData(QVariant::fromValue<QObject *>(calendar->CalendarPipeline())));
    }
    fillFields();
    selectName(ui->DateField, calendar->DateField());
    selectName(ui->InMonthField, calendar->InMonthField());
}

void TVandrelCalendarDataPage::fillFields()
{
    const QSignalBlocker quietDates(ui->DateField);
    const QSignalBlocker quietMonths(ui->InMonthField);
    ui->DateField->clear();
    ui->InMonthField->clear();
    TppDataPipeline *pipeline = settings()->CalendarPipeline();
    if (!pipeline)
        return;
    for (const QString &name : fieldNames(pipeline)) {
        switch (ppDesignFieldDataType(pipeline, name)) {
        case dtDate:
        case dtDateTime:
            ui->DateField->addItem(name);
            break;
        case dtBoolean:
        case dtInteger:
        case dtLongint:
            ui->InMonthField->addItem(name);
            break;
        default:
            break;
        }
    }
}

void TVandrelCalendarDataPage::CalendarPipelineClick(int index)
{
    if (updating())
        return;
    // The field names stay: the refresh that follows selects them in the new pipeline when it has them.
    settings()->SetCalendarPipeline(
        qobject_cast<TppDataPipeline *>(ui->CalendarPipeline->itemData(index).value<QObject *>()));
    written();
}

void TVandrelCalendarDataPage::DateFieldClick(int index)
{
    if (updating())
        return;
    settings()->SetCalendarDateField(ui->DateField->itemText(index));
    written();
}

void TVandrelCalendarDataPage::InMonthFieldClick(int index)
{
    if (updating())
        return;
    settings()->SetInMonthField(ui->InMonthField->itemText(index));
    written();
}
