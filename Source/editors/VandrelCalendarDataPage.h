// Source/editors/VandrelCalendarDataPage.h
//
// The "Calendar Data" page of the calendar editors: the pipeline whose records are the calendar's cells,
// the field giving each cell's date (date fields only) and the one telling whether the day lies in the
// month shown (truth values and whole numbers only), each listed in the pipeline's field order.
#pragma once
#include "Source/editors/VandrelEditorBlock.h"

#include <memory>

namespace Ui {
class TVandrelCalendarDataPage;
}
class tQxCalendarSettings;

class VANDREL_RT_EXPORT TVandrelCalendarDataPage : public TVandrelEditorBlock
{
    Q_OBJECT

public:
    explicit TVandrelCalendarDataPage(QWidget *parent = nullptr);
    ~TVandrelCalendarDataPage() override;

    // Lists the pipelines again, and the chosen pipeline's fields, selecting the component's choices
    // (a field name ignoring case; nothing where the pipeline lacks it).
    void Refresh() override;

private:
    tQxCalendarSettings *settings() const;
    void fillFields();
    void CalendarPipelineClick(int index);
    void DateFieldClick(int index);
    void InMonthFieldClick(int index);

    std::unique_ptr<Ui::TVandrelCalendarDataPage> ui;
};
