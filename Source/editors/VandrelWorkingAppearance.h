// Source/editors/VandrelWorkingAppearance.h
//
// The appearance area of the calendar editors. A calendar component keeps fourteen appearances, one per
// weekday in and out of the month; the "In Month" / "Out Of Month" tabs and the weekday tabs choose the
// one the controls inside them show and edit (the component's working appearance), the edit mode says
// which other appearances an edit changes too, and the visibility box shows or hides the chosen one.
// Controls that belong to the component whatever the day (alignment, tab stops, colours of the report)
// sit beside the tabs.
#pragma once
#include "Source/editors/VandrelEditorBlock.h"

#include <memory>

namespace Ui {
class TVandrelWorkingAppearance;
}
class QTabBar;
class tQxCalendarSettings;

class VANDREL_RT_EXPORT TVandrelWorkingAppearance : public TVandrelEditorBlock
{
    Q_OBJECT

public:
    explicit TVandrelWorkingAppearance(QWidget *parent = nullptr);
    ~TVandrelWorkingAppearance() override;

    // Puts control inside the weekday tabs, above the visibility box: it edits the chosen appearance.
    void AddAppearanceControl(QWidget *control);
    // Puts control beside the tabs, under the edit mode: it edits the component whatever the day.
    void AddCommonControl(QWidget *control);
    // "Visible" or "Enabled", as the component's kind calls printing at all.
    void SetVisibilityCaption(const QString &caption);

    void Refresh() override;

private:
    tQxCalendarSettings *settings() const;
    void EditModeClick(int index);
    void MonthTabsChange(int index);
    void DayTabsChange(int index);
    void isVisibleClick(bool checked);

    std::unique_ptr<Ui::TVandrelWorkingAppearance> ui;
};
