// Source/controls/QxCustomColorHolder.h
//
// A report's own table of named colours: a component that prints and shows nothing and only carries the
// table, so that every properties dialog of the report offers the same custom colours.
#pragma once
#include "Host/report/ReportComponent.h"
#include "Source/VandrelExport.h"

// The component name under which dialogs look the holder up among the components of a report.
inline constexpr const char *QxCustomColorHolderName = "VandrelColors";

// Carries a report's table of named custom colours in the report itself (one per report, named
// QxCustomColorHolderName), so that the template keeps them.
class VANDREL_RT_EXPORT tQxCustomColorHolder : public TppComponent
{
    Q_OBJECT
    // The colour list text of the colour pickers ("Aqua,16776960;Black,0"); stored when not empty. A list
    // a picker could not read raises Exception and leaves the table as it was.
    Q_PROPERTY(QString Colors READ Colors WRITE SetColors)

public:
    // Invisible, transparent, 5 x 5 screen pixels at its band's top-left corner, behind the others.
    explicit tQxCustomColorHolder(TComponent *owner = nullptr);

    // The colour list text; see the Colors property.
    QString Colors() const { return FColors; }
    void SetColors(const QString &colors);

    // It takes no space and draws nothing, in the designer and on the page.
    void PaintDesignControl(QPainter &painter) override;
    void CalcSpaceUsed() override;
    std::unique_ptr<TppDrawCommand> CreateDrawCommand() const override;
    void PropertiesToDrawCommand(TppDrawCommand *command) override;

private:
    QString FColors;
};

// The colour table of the report component prints in: the component named "VandrelColors" anywhere in
// that report (its bands own their components, so the whole report is searched); nullptr when there is
// none. Without a report, the components of component's owner are searched.
VANDREL_RT_EXPORT tQxCustomColorHolder *QxFindCustomColorHolder(TppComponent *component);
// The same, creating the table on component's band when the report has none yet.
VANDREL_RT_EXPORT tQxCustomColorHolder *QxObtainCustomColorHolder(TppComponent *component);

// Library start and end of this unit: the holder's class for templates, and its button on the
// "Vandrel" toolbar (position 20). Each runs once however often it is called.
VANDREL_RT_EXPORT void QxCustomColorHolderInitialization();
VANDREL_RT_EXPORT void QxCustomColorHolderFinalization();
