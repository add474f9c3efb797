// Host/report/HostUnits.cpp
//
// The host's start and end, layer by layer from the bottom, ended in reverse. Nothing registers itself
// when the library loads, so a program decides when the host starts and can end it again.
#include "Host/report/HostUnits.h"

#include "Host/data/DataPipeline.h"
#include "Host/data/SqlDataSet.h"
#include "Host/events/Scripting.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/ComponentToolbars.h"
#include "Host/output/DrawCommand.h"
#include "Host/report/Band.h"
#include "Host/report/BarCodeComponents.h"
#include "Host/report/CalcComponents.h"
#include "Host/report/CustomReport.h"
#include "Host/report/Group.h"
#include "Host/report/HostComponents.h"
#include "Host/report/ImageComponents.h"
#include "Host/report/Region.h"
#include "Host/report/Report.h"
#include "Host/report/SubReport.h"

namespace {

using ReportClasses = TppClassList<TppReportDataModule, TppCustomReport, TppReport, TppTitleBand,
                                   TppHeaderBand, TppDetailBand, TppFooterBand, TppSummaryBand,
                                   TppGroupHeaderBand, TppGroupFooterBand, TppGroup, TppRegion, TppSubReport,
                                   TppChildReport, TppLabel, TppDBText, TppMemo, TppSystemVariable, TppShape,
                                   TppLine, TppDBCalc, TppImage, TppDBImage, TppBarCode, TppDBBarCode>;

int startCount = 0;

// The host's own printable components, as the designer's "Standard" toolbar shows them. The host has
// no images of its own: the designer draws a button for a class without one.
struct StandardButton
{
    const QMetaObject *componentClass;
    const char *hint;
};
const StandardButton standardButtons[] = {
    {&TppLabel::staticMetaObject, "Label"},
    {&TppDBText::staticMetaObject, "DB Text"},
    {&TppMemo::staticMetaObject, "Memo"},
    {&TppSystemVariable::staticMetaObject, "System Variable"},
    {&TppDBCalc::staticMetaObject, "DB Calc"},
    {&TppShape::staticMetaObject, "Shape"},
    {&TppLine::staticMetaObject, "Line"},
    {&TppImage::staticMetaObject, "Image"},
    {&TppDBImage::staticMetaObject, "DB Image"},
    {&TppBarCode::staticMetaObject, "Bar Code"},
    {&TppDBBarCode::staticMetaObject, "DB Bar Code"},
};

void registerStandardButtons()
{
    int position = 0;
    for (const StandardButton &button : standardButtons)
        ppRegisterComponent(button.componentClass, QStringLiteral("Standard"), position++, QString(),
                            QString::fromLatin1(button.hint));
}

void unRegisterStandardButtons()
{
    for (const StandardButton &button : standardButtons)
        ppUnRegisterComponent(button.componentClass);
}

} // namespace

void ppRegisterReportClasses()
{
    ReportClasses::Register();
}

void ppUnRegisterReportClasses()
{
    ReportClasses::UnRegister();
}

void ppHostStartUnits()
{
    if (startCount++ > 0)
        return;
    raRegisterHostRTTI();
    ppRegisterDataSetClasses();
    ppRegisterPipelineClasses();
    ppRegisterDrawCommandClasses();
    ppRegisterReportClasses();
    registerStandardButtons();
}

void ppHostEndUnits()
{
    if (startCount == 0 || --startCount > 0)
        return;
    unRegisterStandardButtons();
    ppUnRegisterReportClasses();
    ppUnRegisterDrawCommandClasses();
    ppUnRegisterPipelineClasses();
    ppUnRegisterDataSetClasses();
    raUnRegisterHostRTTI();
}

bool ppHostStarted()
{
    return startCount > 0;
}
