// Host/report/Report.cpp
//
// The report: its paper, its bands and groups found among what it owns, and the page numbers its
// components read while the engine prints it.
#include "Host/report/Report.h"

#include "Host/core/Exception.h"
#include "Host/model/EnumProperties.h"
#include "Host/output/Device.h"
#include "Host/report/Band.h"
#include "Host/report/Engine.h"
#include "Host/report/Group.h"
#include "Host/report/ReportComponent.h"
#include "Host/report/ReportScript.h"
#include "Host/report/ReportTemplate.h"

#include <algorithm>

namespace {

// The units a designer offers for Units, named as a user says them.
const bool unitsRegistered = [] {
    // Runs once during static initialisation; the bool exists only so the lambda is called.
    const QMetaEnum units = QMetaEnum::fromType<TppUnitType>();
    ppRegisterEnum(units);
    ppRegisterEnumCaptions(units,
                           {{"utInches", QStringLiteral("Inches")},
                            {"utMillimeters", QStringLiteral("Millimetres")},
                            {"utScreenPixels", QStringLiteral("Screen pixels")},
                            {"utPrinterPixels", QStringLiteral("Printer pixels")},
                            {"utMMThousandths", QStringLiteral("Thousandths of a millimetre")},
                            {"utPoints", QStringLiteral("Points")}});
    return true;
}();

// Only captions are added for this enum here.
const bool passSettingCaptionsRegistered = [] {
    ppRegisterEnumCaptions(QMetaEnum::fromType<TppPassSettingType>(),
                           {{"psOnePass", QStringLiteral("One pass")},
                            {"psTwoPass", QStringLiteral("Two passes (page totals known)")}});
    return true;
}();

} // namespace

TppPrinterSetup::TppPrinterSetup(QObject *parent) : TPersistent(parent) { }

// Only another printer setup is copied field by field; any other source goes to the base class's
// Assign.
void TppPrinterSetup::Assign(const TPersistent *source)
{
    const auto *setup = qobject_cast<const TppPrinterSetup *>(source);
    if (!setup) {
        TPersistent::Assign(source);
        return;
    }
    FPaperWidth = setup->FPaperWidth;
    FPaperHeight = setup->FPaperHeight;
    FMarginLeft = setup->FMarginLeft;
    FMarginTop = setup->FMarginTop;
    FMarginRight = setup->FMarginRight;
    FMarginBottom = setup->FMarginBottom;
    FOrientation = setup->FOrientation;
    FCopies = setup->FCopies;
    FDocumentName = setup->FDocumentName;
    FPrinterName = setup->FPrinterName;
}

// The printer setup, PDF settings and template are QObject children of the report, while the
// engine is owned through the unique_ptr.
TppReport::TppReport(TComponent *owner)
    : TppCustomReport(owner), FPrinterSetup(new TppPrinterSetup(this)),
      FPDFSettings(new TppPDFSettings(this)), FTemplate(new TppTemplate(this)),
      FEngine(std::make_unique<TppEngine>(this))
{
}

TppReport::~TppReport()
{
    // The script's run and then the engine go first: the components they bind to and tell of events
    // are owned by the bands freed after.
    FScriptRun.reset();
    FEngine.reset();
}

void TppReport::SetScriptTimeBudget(int budgetMS)
{
    // Keeps the budget within 1..MaxScriptTimeBudgetMS: 0 becomes 1, and anything above the
    // maximum becomes the maximum.
    FScriptTimeBudgetMS = std::clamp(budgetMS, 1, MaxScriptTimeBudgetMS);
}

void TppReport::SetScriptMemoryBudget(int budgetMB)
{
    FScriptMemoryBudgetMB = std::clamp(budgetMB, MinScriptMemoryBudgetMB, MaxScriptMemoryBudgetMB);
}

bool TppReport::IsPropertyStored(const char *propertyName) const
{
    // While a template is being saved, the Template property is left out, so a template is not
    // written into itself.
    if (FSavingTemplate && qstrcmp(propertyName, "Template") == 0)
        return false;
    return TppCustomReport::IsPropertyStored(propertyName);
}

// Replaces this report's contents with source's and moves source's components here. It throws
// while printing, and does nothing for a null source or for the report itself.
void TppReport::TakeOverContents(TppReport *source)
{
    if (FPrinting)
        throw Exception(QStringLiteral("Report '%1' is printing").arg(Name()));
    if (!source || source == this)
        return;
    // The pages of the last run refer to what is about to go, and so does its script.
    FEngine->ForgetLastRun();
    FScriptRun.reset();

    // Copying the published properties would overwrite this report's template settings, so they
    // are saved first and restored afterwards.
    TppTemplate keptTemplate;
    keptTemplate.Assign(FTemplate);
    ppAssignPublishedProperties(this, source);
    FTemplate->Assign(&keptTemplate);

    TDataModule *ownModule = DataModule();
    // Counting down keeps the indices of the components not yet visited valid as deletions shrink
    // the list. The data module is kept and only emptied.
    for (int i = ComponentCount() - 1; i >= 0; --i) {
        if (Components(i) != ownModule)
            delete Components(i);
    }
    if (ownModule) {
        ownModule->DestroyComponents();
        if (TDataModule *sourceModule = source->DataModule()) {
            // Index 0 is taken each time because each insert moves that component out of the
            // source module; the loop ends once the module is empty.
            while (sourceModule->ComponentCount() > 0)
                ownModule->InsertComponent(sourceModule->Components(0));
        }
    }
    // The components are gathered first because inserting them here changes source's component
    // list while it would otherwise be walked.
    QList<TComponent *> moving;
    for (int i = 0; i < source->ComponentCount(); ++i) {
        if (source->Components(i) != source->DataModule())
            moving.append(source->Components(i));
    }
    for (TComponent *component : std::as_const(moving))
        InsertComponent(component);
}

void TppReport::SetUnits(int unitType)
{
    if (unitType == FUnits)
        return;
    FUnits = unitType;
    // A template sets the unit before its bands and components are read, or while they are half read;
    // they ask the report for it when they need it.
    if (ComponentState() & (csLoading | csReading | csDestroying))
        return;
    for (TppComponent *component : AllComponents()) {
        if (!component->IsLoadingOrReading())
            component->SetUnits(static_cast<TppUnitType>(unitType));
    }
}

// Returns the first directly owned component of that band class, in ownership order, or nullptr
// when there is none.
template<typename BandClass> BandClass *TppReport::findBand() const
{
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto *band = qobject_cast<BandClass *>(Components(i)))
            return band;
    }
    return nullptr;
}

TppTitleBand *TppReport::TitleBand() const
{
    return findBand<TppTitleBand>();
}

TppHeaderBand *TppReport::HeaderBand() const
{
    return findBand<TppHeaderBand>();
}

TppDetailBand *TppReport::DetailBand() const
{
    return findBand<TppDetailBand>();
}

TppFooterBand *TppReport::FooterBand() const
{
    return findBand<TppFooterBand>();
}

TppSummaryBand *TppReport::SummaryBand() const
{
    return findBand<TppSummaryBand>();
}

QList<TppBand *> TppReport::Bands() const
{
    QList<TppBand *> bands;
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto *band = qobject_cast<TppBand *>(Components(i)))
            bands.append(band);
    }
    return bands;
}

QList<TppGroup *> TppReport::Groups() const
{
    QList<TppGroup *> groups;
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto *group = qobject_cast<TppGroup *>(Components(i)))
            groups.append(group);
    }
    return groups;
}

// Only components that lie on bands are included, band by band, in each band's Objects order.
QList<TppComponent *> TppReport::AllComponents() const
{
    QList<TppComponent *> components;
    for (TppBand *band : Bands())
        components.append(band->Objects());
    return components;
}

void TppReport::Print(TppDevice *device)
{
    ppRequireGuiApplication();
    if (FPrinting)
        throw Exception(QStringLiteral("Report '%1' is already printing").arg(Name()));
    // The print time is taken once per run.
    FPrintDateTime = QDateTime::currentDateTime();
    if (device)
        device->SetDocumentInfo(FPDFSettings->DocumentInfo());
    // Each print runs the script afresh: its top level, then its handlers as the components raise
    // their events.
    FScriptErrors.clear();
    FScriptRun.reset();
    if (!FScript.isEmpty()) {
        FScriptRun = ppCreateScriptRun(*this);
        if (!ppScriptLanguageInstalled())
            qWarning("WARNING: report %s has a script, but no script language is loaded: it prints "
                     "without it",
                     qUtf8Printable(Name()));
    }
    // The script run is attached only for as long as this scope lasts, which is the whole engine
    // run.
    const TppScriptAttachment scripts(FScriptRun.get());
    FEngine->Print(device);
}

const QList<TppPrintError> &TppReport::PrintErrors() const
{
    // A child report reports the errors its parent collected, so all errors of a run end up in one
    // place.
    if (const TppReport *parent = ParentReport())
        return parent->PrintErrors();
    return FEngine->PrintErrors().Errors();
}

int TppReport::PrintErrorCount() const
{
    if (const TppReport *parent = ParentReport())
        return parent->PrintErrorCount();
    return FEngine->PrintErrors().ErrorCount();
}

void TppReport::RegeneratePage(int absolutePageNo, TppPage &page)
{
    ppRequireGuiApplication();
    if (FPrinting)
        throw Exception(QStringLiteral("Report '%1' is already printing").arg(Name()));
    const TppScriptAttachment scripts(FScriptRun.get());
    // Callers number pages from 1 and the engine counts from 0: page 1 becomes index 0.
    FEngine->RegeneratePage(absolutePageNo - 1, page);
}

bool TppReport::KeepPageStates() const
{
    const TppReport *parent = ParentReport();
    return parent ? parent->KeepPageStates() : FKeepPageStates;
}

TppGroup *TppReport::BurstGroup() const
{
    return FBurstGroup;
}

void TppReport::SetBurstGroup(TppGroup *group)
{
    FBurstGroup = group;
}

TppGroup *TppReport::FilterGroup() const
{
    return FFilterGroup;
}

void TppReport::SetGroupFilter(TppGroup *group, std::function<bool(const Variant &)> prints)
{
    FFilterGroup = group;
    // Clearing the group also drops the callback, so no filter is left without a group.
    FGroupFilter = group ? std::move(prints) : nullptr;
}

int TppReport::AbsolutePageNo() const
{
    // Page numbers, like the errors, come from the topmost report's engine, so a child report
    // reads the same numbers as its parent.
    if (const TppReport *parent = ParentReport())
        return parent->AbsolutePageNo();
    return FEngine->AbsolutePageNo();
}

bool TppReport::SecondPass() const
{
    if (const TppReport *parent = ParentReport())
        return parent->SecondPass();
    return FEngine->SecondPass();
}

int TppReport::AbsolutePageCount() const
{
    if (const TppReport *parent = ParentReport())
        return parent->AbsolutePageCount();
    return FEngine->AbsolutePageCount();
}

int TppReport::PageNo() const
{
    if (const TppReport *parent = ParentReport())
        return parent->PageNo();
    return FEngine->PageNo();
}

int TppReport::PageCount() const
{
    if (const TppReport *parent = ParentReport())
        return parent->PageCount();
    return FEngine->PageCount();
}
