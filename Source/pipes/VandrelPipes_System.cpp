// Source/pipes/VandrelPipes_System.cpp
//
// The system pipeline: one record whose values are worked out when they are read, its field list and
// the text that keeps that list with the report, and copy counting from the report engine's events.
#include "Source/pipes/VandrelPipes.h"

#include "Host/core/DataType.h"
#include "Host/core/DateTime.h"
#include "Host/core/FormatSettings.h"
#include "Host/core/SystemInfo.h"
#include "Host/report/Engine.h"
#include "Host/report/Report.h"
#include "Host/report/ReportTemplate.h"
#include "Host/template/TemplateTable.h"
#include "Source/VandrelStrings.h"

#include <QDateTime>
#include <QDebug>
#include <QWidget>

#include <functional>

using namespace TppFieldEnums;

namespace {

// The version written at the head of every field list.
const QString fieldListVersion = QStringLiteral("1.3");

// Built-in values, by the identifier their entries carry.
enum BuiltIn : qint32 {
    fiCurrentDateTime = -2,
    fiPrintDateTime = -3,
    fiPageCount = -4,
    fiPageNo = -5,
    fiCopyCount = -6,
    fiCopyNo = -7,
    fiUserName = -8,
    fiComputerName = -9,
    fiReportName = -10,
    fiArchiveFileName = -11,
    fiDocumentName = -12,
    fiPrinterName = -13,
    fiTemplateName = -14,
    fiTextFileName = -15,
    fiReportEngineVersion = -16,
    fiVandrelVersion = -17,
    fiAppFileName = -18,
    fiAppParameters = -19,
    fiAppCompany = -20,
    fiAppCopyright = -21,
    fiAppFileVersion = -22,
    fiAppProductName = -23,
    fiAppProductVersion = -24,
    fiAppDescription = -25,
    fiAppTitle = -26,
    fiPageCountGroup = -27,
    fiPageNoGroup = -28,
    fiAutoSearchDescription = -29,
    fiFirstBuiltIn = fiCurrentDateTime,
    fiLastBuiltIn = fiAutoSearchDescription,
};

// ApplicationInfo entry of identifiers -19 to -26.
int applicationInfoIndex(qint32 identifier)
{
    return -identifier - 18;
}

bool isBuiltIn(qint32 identifier)
{
    return identifier <= fiFirstBuiltIn && identifier >= fiLastBuiltIn;
}

QString entryText(const tQxSystemField &entry)
{
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(entry.FieldName)
        .arg(entry.FieldIdentifier)
        .arg(static_cast<int>(entry.DataType))
        .arg(entry.DisplayWidth)
        .arg(entry.DataSize)
        .arg(entry.FieldTag);
}

// The entry that lists written before "Auto Search Description" existed are given on reading.
QString autoSearchEntryText()
{
    return entryText({rsSPAutoSearchDescription.text(), dtString, fiAutoSearchDescription, 0, 256, 256});
}

// Tells of a stored entry that is read otherwise than it says. The template still loads: lists that
// earlier versions wrote, or that were edited by hand, are read as far as they can be, and the field
// that came out differently is named, so that whoever keeps the template can mend it.
void warnAboutEntry(const QString &pipelineName, const QString &entry, const QString &problem)
{
    qWarning().noquote() << QStringLiteral("WARNING: system pipeline '%1', FieldList entry '%2': %3")
                                .arg(pipelineName, entry, problem);
}

using EntryWarning = std::function<void(const QString &problem)>;

// One number of an entry. A part that is missing or blank takes the default without a word; a part
// that is no whole number takes it too, with a warning.
qint32 entryNumber(const QString &part, qint32 defaultValue, const char *what, const EntryWarning &warn)
{
    if (part.trimmed().isEmpty())
        return defaultValue;
    bool ok = false;
    const qint32 number = part.trimmed().toInt(&ok);
    if (ok)
        return number;
    warn(QStringLiteral("the %1 '%2' is not a whole number and reads as %3")
             .arg(QLatin1String(what), part)
             .arg(defaultValue));
    return defaultValue;
}

// An entry's text as "Name,Identifier,DataType,DisplayWidth,DataSize,Tag"; missing parts take the
// defaults of tQxSystemField. Nothing in an entry stops the list from loading: an empty entry is a field
// without a name, and an identifier that names no built-in value fails only when the field is read.
tQxSystemField parseEntry(const QString &text, const EntryWarning &warn)
{
    const QStringList parts = text.split(QLatin1Char(','));
    const tQxSystemField defaults;
    tQxSystemField entry;
    entry.FieldName = parts.value(0); // taken as it stands: names may begin or end with blanks
    if (text.isEmpty())
        warn(QStringLiteral("the entry is empty and reads as a field without a name"));
    if (parts.size() > 6)
        warn(QStringLiteral("the parts after the sixth are ignored (a name holds no comma)"));
    entry.FieldIdentifier = entryNumber(parts.value(1), defaults.FieldIdentifier, "identifier", warn);
    const qint32 dataType = entryNumber(parts.value(2), defaults.DataType, "data type", warn);
    entry.DisplayWidth = entryNumber(parts.value(3), defaults.DisplayWidth, "display width", warn);
    entry.DataSize = entryNumber(parts.value(4), defaults.DataSize, "data size", warn);
    entry.FieldTag = entryNumber(parts.value(5), defaults.FieldTag, "tag", warn);
    if (dataType >= 0 && dataType < ppDataTypeCount) {
        entry.DataType = static_cast<TppDataType>(dataType);
    } else {
        warn(QStringLiteral("the data type %1 names no data type and reads as %2")
                 .arg(dataType)
                 .arg(static_cast<int>(defaults.DataType)));
    }
    if (entry.FieldIdentifier < 0 && !isBuiltIn(entry.FieldIdentifier))
        warn(QStringLiteral("the identifier %1 names no built-in value; reading the field fails")
                 .arg(entry.FieldIdentifier));
    return entry;
}

// The entries a stored list holds, in order, with the entry older lists lack put first. The version is
// whatever comes before the first colon of a list that begins with a digit; only "1.3" lists are known
// to hold the auto-search field.
QList<tQxSystemField> parseFieldList(QString text, const QString &pipelineName)
{
    if (text.isEmpty())
        return {}; // what an empty list is written as
    QString version;
    if (text.at(0).isDigit()) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        version = colon >= 0 ? text.left(colon) : text;
        text.remove(0, colon >= 0 ? colon + 1 : text.size()); // a version alone: a list of no fields
    }
    if (version != fieldListVersion && !text.contains(rsSPAutoSearchDescription.text()))
        text = text.isEmpty() ? autoSearchEntryText() : autoSearchEntryText() + QLatin1Char(':') + text;
    if (text.isEmpty())
        return {};

    QList<tQxSystemField> entries;
    for (const QString &entry : text.split(QLatin1Char(':'))) {
        entries.append(
            parseEntry(entry, [&](const QString &problem) { warnAboutEntry(pipelineName, entry, problem); }));
    }
    return entries;
}

QString commandLineParameters()
{
    return ppProgramArguments().join(QLatin1Char(' ')).trimmed();
}

} // namespace

QList<tQxSystemField> QxSystemPipelineBuiltInFields()
{
    // Dates are as wide as the short date format the system shows them in.
    const qint32 dateSize = static_cast<qint32>(FormatSettings().ShortDateFormat.size());
    const struct
    {
        const TQxResourceString &name;
        qint32 identifier;
        TppDataType dataType;
        qint32 displayWidth;
        qint32 dataSize;
    } builtIns[] = {
        {rsSPCurrentDateTime, fiCurrentDateTime, dtDateTime, 8, dateSize},
        {rsSPPrintDateTime, fiPrintDateTime, dtDateTime, 8, dateSize},
        {rsSPPageCount, fiPageCount, dtLongint, 4, 4},
        {rsSPPageNo, fiPageNo, dtLongint, 4, 4},
        {rsSPCopyCount, fiCopyCount, dtLongint, 4, 4},
        {rsSPCopyNo, fiCopyNo, dtLongint, 4, 4},
        {rsSPUsername, fiUserName, dtString, 256, 32},
        {rsSPComputerName, fiComputerName, dtString, 256, 32},
        {rsSPReportName, fiReportName, dtString, 256, 32},
        {rsSPArchiveFileName, fiArchiveFileName, dtString, 256, 32},
        {rsSPDocumentName, fiDocumentName, dtString, 256, 32},
        {rsSPPrinterName, fiPrinterName, dtString, 256, 32},
        {rsSPTemplateName, fiTemplateName, dtString, 256, 32},
        {rsSPFileName, fiTextFileName, dtString, 256, 32},
        {rsSPPPVersion, fiReportEngineVersion, dtString, 10, 10},
        {rsSPQxVersion, fiVandrelVersion, dtString, 10, 10},
        {rsSPAppFileName, fiAppFileName, dtString, 256, 256},
        {rsSPAppParameters, fiAppParameters, dtString, 256, 256},
        {rsSPAppCompany, fiAppCompany, dtString, 256, 256},
        {rsSPAppCopyright, fiAppCopyright, dtString, 256, 256},
        {rsSPAppFileVersion, fiAppFileVersion, dtString, 256, 256},
        {rsSPAppProductName, fiAppProductName, dtString, 256, 256},
        {rsSPAppProductVersion, fiAppProductVersion, dtString, 256, 256},
        {rsSPAppDescription, fiAppDescription, dtString, 256, 256},
        {rsSPApptitle, fiAppTitle, dtString, 256, 256},
        {rsSPPageCountGroup, fiPageCountGroup, dtLongint, 4, 4},
        {rsSPPageNumberGroup, fiPageNoGroup, dtLongint, 4, 4},
        {rsSPAutoSearchDescription, fiAutoSearchDescription, dtString, 256, 256},
    };
    QList<tQxSystemField> fields;
    for (const auto &builtIn : builtIns) {
        fields.append({builtIn.name.text(), builtIn.dataType, builtIn.identifier, 0, builtIn.displayWidth,
                       builtIn.dataSize});
    }
    return fields;
}

TQxSystemPipeline::TQxSystemPipeline(TComponent *owner) : TppCustomDataPipeline(owner)
{
    SetAutoCreateFields(true);

    for (const tQxSystemField &builtIn : QxSystemPipelineBuiltInFields())
        intMakeFieldEntry(builtIn.FieldName, builtIn.FieldIdentifier, builtIn.FieldTag, builtIn.DataType,
                          builtIn.DisplayWidth, builtIn.DataSize);

    // Gathered once: what the program declares does not change while it runs.
    const ppApplicationVersionInfo declared = ppDeclaredVersionInfo();
    ApplicationInfo = {ppProgramPath(),         commandLineParameters(),
                       declared.companyName,    declared.legalCopyright,
                       declared.fileVersion,    declared.productName,
                       declared.productVersion, declared.comments,
                       declared.title,          QString()};

    FreeFields();
}

TQxSystemPipeline::~TQxSystemPipeline()
{
    if (FActive)
        Close();
    stopListeningToReport();
    FReport = nullptr;
    if (FieldEditorForm) {
        QWidget *editor = FieldEditorForm;
        FieldEditorForm = nullptr;
        editor->close();
    }
    ReleaseFieldList();
}

// ---- The field list ------------------------------------------------------------------------------

void TQxSystemPipeline::intMakeFieldEntry(const QString &Name, qint32 FieldIdentifier, qint32 FieldTag,
                                          TppDataType DataType, qint32 DisplayWidth, qint32 DataSize)
{
    int index = IndexOfFieldEntry(Name);
    if (index < 0) {
        FieldEntries.append(tQxSystemField {});
        index = static_cast<int>(FieldEntries.size()) - 1;
    }
    tQxSystemField &entry = FieldEntries[index];
    entry.FieldName = Name;
    entry.DataType = DataType;
    entry.DisplayWidth = DisplayWidth;
    entry.DataSize = DataSize;
    entry.FieldIdentifier = FieldIdentifier;
    entry.FieldTag = FieldTag;
}

void TQxSystemPipeline::MakeFieldEntry(const QString &Name, qint32 FieldIdentifier, qint32 FieldTag,
                                       TppDataType DataType, qint32 DisplayWidth, qint32 DataSize)
{
    intMakeFieldEntry(Name, FieldIdentifier, FieldTag, DataType, DisplayWidth, DataSize);
    FreeFields();
}

int TQxSystemPipeline::IndexOfFieldEntry(const QString &Name) const
{
    for (qsizetype i = FieldEntries.size() - 1; i >= 0; --i) {
        if (FieldEntries.at(i).FieldName.compare(Name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void TQxSystemPipeline::ReleaseFieldList()
{
    FieldEntries.clear();
}

QString TQxSystemPipeline::GetFieldList() const
{
    if (FieldEntries.isEmpty())
        return {};
    QString text = fieldListVersion;
    for (const tQxSystemField &entry : FieldEntries)
        text += QLatin1Char(':') + entryText(entry);
    return text;
}

void TQxSystemPipeline::SetFieldList(const QString &value)
{
    // Fields change at run time through MakeFieldEntry; the list itself comes only from a template.
    if (!ComponentState().testFlag(csLoading) && !ComponentState().testFlag(csReading))
        return;
    QList<tQxSystemField> entries = parseFieldList(value, Name());
    ReleaseFieldList();
    FieldEntries = std::move(entries);
    FreeFields();
}

// ---- Opening and moving --------------------------------------------------------------------------

void TQxSystemPipeline::checkOpen() const
{
    if (!FActive)
        throw VandrelException(rsNotWhileClosed.text());
}

void TQxSystemPipeline::OpenDataSet()
{
    FActive = true;
    FRecordPosition = 1;
    DoOnOpen();
}

void TQxSystemPipeline::CloseDataSet()
{
    FActive = false;
    FRecordPosition = -1;
    DoOnClose();
}

void TQxSystemPipeline::SetRecNo(int value)
{
    checkOpen();
    FRecordPosition = value;
}

void TQxSystemPipeline::GotoFirstRecord()
{
    SetRecNo(1);
}

void TQxSystemPipeline::GotoLastRecord()
{
    SetRecNo(1);
}

void TQxSystemPipeline::TraverseBy(int count)
{
    checkOpen();
    FRecordPosition += count;
}

bool TQxSystemPipeline::CheckBOF()
{
    checkOpen();
    return FRecordPosition < 1;
}

bool TQxSystemPipeline::CheckEOF()
{
    checkOpen();
    return FRecordPosition > 1;
}

TppBookmark TQxSystemPipeline::GetBookmark()
{
    checkOpen();
    return FRecordPosition;
}

void TQxSystemPipeline::GotoBookmark(TppBookmark bookmark)
{
    SetRecNo(static_cast<int>(bookmark));
}

void TQxSystemPipeline::DoOnOpen()
{
    if (OnOpen)
        OnOpen(this);
}

void TQxSystemPipeline::DoOnClose()
{
    if (OnClose)
        OnClose(this);
}

void TQxSystemPipeline::DoOnGetValue(int entryIndex, Variant &value)
{
    // The handler, then the script, may give the value.
    const tQxSystemField &entry = FieldEntries.at(entryIndex);
    if (OnGetValue)
        OnGetValue(this, entry.FieldName, entry.FieldIdentifier, entry.FieldTag, value);
    QString fieldName = entry.FieldName;
    qint32 identifier = entry.FieldIdentifier;
    qint32 tag = entry.FieldTag;
    raSendEvent(this, raEventId::OnGetValue, QStringLiteral("OnGetValue"), &fieldName, &identifier, &tag,
                &value);
}

tQxSystemPipelineRTTI::tQxSystemPipelineRTTI() : TraRTTI(&TQxSystemPipeline::staticMetaObject)
{
    AddEvent(QStringLiteral("OnGetValue"), raEventId::OnGetValue)
        .AddParam(QStringLiteral("FieldName"), daString)
        .AddParam(QStringLiteral("FieldIdentifier"), daInteger)
        .AddParam(QStringLiteral("FieldTag"), daInteger)
        .AddParam(QStringLiteral("theValue"), daVariant, nullptr, {}, true);
}

// ---- Field descriptions --------------------------------------------------------------------------

bool TQxSystemPipeline::GetFieldNames(QStringList &fieldNames)
{
    CreateDefaultFields();
    fieldNames.clear();
    for (const tQxSystemField &entry : std::as_const(FieldEntries))
        fieldNames.append(entry.FieldName);
    return !fieldNames.isEmpty();
}

TppDataType TQxSystemPipeline::GetFieldDataType(const QString &fieldName)
{
    const int index = IndexOfFieldEntry(fieldName);
    return index < 0 ? dtNotKnown : FieldEntries.at(index).DataType;
}

int TQxSystemPipeline::GetFieldDisplayWidth(const QString &fieldName)
{
    const int index = IndexOfFieldEntry(fieldName);
    return index < 0 ? 4 : FieldEntries.at(index).DisplayWidth;
}

int TQxSystemPipeline::GetFieldSize(const QString &fieldName)
{
    const int index = IndexOfFieldEntry(fieldName);
    return index < 0 ? 0 : FieldEntries.at(index).DataSize;
}

TppFieldAlignment TQxSystemPipeline::GetFieldAlignment(const QString &fieldName)
{
    // Numbers line up on the right, everything else on the left.
    return ppIsNumericType(GetFieldDataType(fieldName)) ? taRightJustify : taLeftJustify;
}

// ---- Values --------------------------------------------------------------------------------------

Variant TQxSystemPipeline::GetFieldValue(const QString &fieldName)
{
    // A text component may read the pipeline without the engine having opened it.
    OpenDataSet();
    const int index = IndexOfFieldEntry(fieldName);
    if (index < 0)
        throw VandrelException(rsError.text() + rsMFErrBadField.text());
    const tQxSystemField &entry = FieldEntries.at(index);
    if (entry.FieldIdentifier >= 0) {
        Variant value; // unassigned unless the application gives one
        DoOnGetValue(index, value);
        return value;
    }
    if (!isBuiltIn(entry.FieldIdentifier))
        throw VandrelException(rsError.text() + rsMFErrBadField.text() + QStringLiteral(" \"")
                               + entry.FieldName + QStringLiteral("\"."));
    return builtInValue(entry);
}

Variant TQxSystemPipeline::builtInValue(const tQxSystemField &entry) const
{
    const TppReport *report = FReport;
    const auto reportText = [report](auto read) { return Variant(report ? read(*report) : QString()); };
    const auto reportNumber = [report](auto read) { return Variant(qint32(report ? read(*report) : 1)); };
    const auto optionalText
        = [](const std::optional<QString> &text) { return text ? Variant(*text) : Variant::Null(); };

    switch (entry.FieldIdentifier) {
    case fiCurrentDateTime:
        return Variant(DateTimeFromQDateTime(QDateTime::currentDateTime()));
    case fiPrintDateTime:
        return Variant(DateTimeFromQDateTime(report && report->PrintDateTime().isValid()
                                                 ? report->PrintDateTime()
                                                 : QDateTime::currentDateTime()));
    case fiPageCount:
        return reportNumber([](const TppReport &r) { return r.AbsolutePageCount(); });
    case fiPageNo:
        return reportNumber([](const TppReport &r) { return r.AbsolutePageNo(); });
    case fiCopyCount:
        return reportNumber([](const TppReport &r) { return r.PrinterSetup()->Copies(); });
    case fiCopyNo:
        return Variant(qint32(FCopyNumber));
    case fiUserName:
        return optionalText(ppUserName());
    case fiComputerName:
        return optionalText(ppComputerName());
    case fiReportName:
        return reportText([](const TppReport &r) { return r.Name(); });
    case fiArchiveFileName:
        return reportText([](const TppReport &r) { return r.ArchiveFileName(); });
    case fiDocumentName:
        return reportText([](const TppReport &r) { return r.PrinterSetup()->DocumentName(); });
    case fiPrinterName:
        return reportText([](const TppReport &r) { return r.PrinterSetup()->PrinterName(); });
    case fiTemplateName:
        return reportText([](const TppReport &r) { return r.Template()->DatabaseSettings()->Name(); });
    case fiTextFileName:
        return reportText([](const TppReport &r) { return r.TextFileName(); });
    case fiReportEngineVersion:
        return reportText([](const TppReport &r) { return r.Version(); });
    case fiVandrelVersion:
        return Variant(::QxVersion());
    case fiAppFileName:
        return Variant(ppProgramPath()); // read at each call: the program may have moved
    case fiPageCountGroup:
        return reportNumber([](const TppReport &r) { return r.PageCount(); });
    case fiPageNoGroup:
        return reportNumber([](const TppReport &r) { return r.PageNo(); });
    case fiAutoSearchDescription:
        // The engine asks for no search values before a run, so there is nothing to describe.
        return Variant(QString());
    default:
        // Identifiers -19 to -26: what the program declared about itself when the pipeline was made.
        return Variant(ApplicationInfo.value(applicationInfoIndex(entry.FieldIdentifier)));
    }
}

double TQxSystemPipeline::GetFieldAsDouble(const QString &fieldName)
{
    const Variant value = GetFieldValue(fieldName);
    return value.isNullOrEmpty() ? 0.0 : value.toDouble();
}

QString TQxSystemPipeline::GetFieldAsString(const QString &fieldName)
{
    return GetFieldValue(fieldName).toString();
}

// ---- The report ----------------------------------------------------------------------------------

void TQxSystemPipeline::listenToReport()
{
    if (!FReport)
        return;
    AddEventToNotify(ciReportPrintStart);
    AddEventToNotify(ciReportPageStart);
    FReport->Engine()->AddEventNotify(this);
}

void TQxSystemPipeline::stopListeningToReport()
{
    if (!FReport)
        return;
    RemoveEventToNotify(ciReportPrintStart);
    RemoveEventToNotify(ciReportPageStart);
    FReport->Engine()->RemoveEventNotify(this);
}

void TQxSystemPipeline::SetReport(TppReport *value)
{
    if (value == FReport)
        return;
    stopListeningToReport();
    FReport = value;
    if (!FReport)
        return;
    if (FReport->Owner() != this)
        FreeNotification(FReport);
    listenToReport();
}

void TQxSystemPipeline::Loaded()
{
    FCopyNumber = 1;
    FLastAbsolutePage = -1;
    listenToReport();
    FreeFields();
    TppCustomDataPipeline::Loaded();
}

void TQxSystemPipeline::Notification(TComponent *component, TOperation operation)
{
    // The report is going away, its engine with it: there is nobody left to unregister from.
    if (operation == opRemove && component == FReport)
        FReport = nullptr;
    TppCustomDataPipeline::Notification(component, operation);
}

void TQxSystemPipeline::EventNotify(TppCommunicator *sender, int eventId, void *params)
{
    TppCustomDataPipeline::EventNotify(sender, eventId, params);
    if (!FReport || sender != FReport->Engine())
        return;
    if (eventId == ciReportPrintStart) {
        // The passes of later copies start too; only the start of a job begins the count again.
        if (FReport->Engine()->CopyNo() <= 1) {
            FCopyNumber = 1;
            FLastAbsolutePage = -1;
        }
    } else if (eventId == ciReportPageStart && FReport->SecondPass()) {
        // The page numbers start again on the device: the next copy prints.
        const int page = FReport->AbsolutePageNo();
        if (page <= FLastAbsolutePage)
            ++FCopyNumber;
        FLastAbsolutePage = page;
    }
}
