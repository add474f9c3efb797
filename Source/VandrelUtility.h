// Source/VandrelUtility.h
#pragma once
#include "Host/core/Currency.h"
#include "Host/core/DataType.h"
#include "Host/core/Variant.h"
#include "Host/model/Strings.h"
#include "Source/VandrelExport.h"
#include "Source/VandrelTypes.h"

#include <QRect>
#include <QString>

class QObject;

// ---- Measurement and lookups --------------------------------------------------------------------

// Twips (1/1440 inch) and thousandths of a millimetre, both through the engine's inch conversion.
VANDREL_RT_EXPORT qint32 qxTWIPToMMThou(qint32 twips);
VANDREL_RT_EXPORT qint32 qxMMThouToTWIP(qint32 mmThou);

// Bytes one value of the type takes in a pipeline record buffer; 0 when the size is not fixed.
VANDREL_RT_EXPORT qint32 SizeOfDataType(TppDataType dataType);

// The boolean property with this name, ignoring the case of ASCII letters only; -1 when none.
VANDREL_RT_EXPORT qint32 IndexOfBoolPropName(const QString &name);

// ---- Value formatting ---------------------------------------------------------------------------

// Formats a value for printing. A display format starting with "&" is a format option that decorates
// the result of the display format nested after it:
//   &OptSpace f              f's result and a blank, when that result is not blank
//   &OptNewLine f            f's result and CR LF, when not blank
//   &OptPrefix 'text',f      the text in front of f's result, when not blank
//   &OptSuffix 'text',f      the text after f's result, when not blank
//   &Case U,f   &Case L,f    f's result in upper / lower case
//   &CAmount fill,before,after,digits,group,symbol,hug     a cheque amount in figures
//   &CWords fraction,case,'prefix','suffix'                a cheque amount in words
// Any other display format goes to the engine's ppFormat; an empty one converts the value to text.
// Errors of the engine's formatter and of the currency conversion reach the caller.
VANDREL_RT_EXPORT QString QxFormat(const QString &displayFormat, TppDataType dataType, const Variant &value);

// Takes the next token off the front of text: leading separators and blanks are skipped, quotes
// (' or ", one shared state) protect separators, and the token and the separator that ended it are
// removed from text.
VANDREL_RT_EXPORT QString NextToken(QString &text, QChar separator);

// The character that separates a sample from the display format in a format-list entry.
inline constexpr QChar QxFormatSampleSeparator = QChar(1);

// Replaces the list with the display formats a designer offers for the data type: the designer's own
// list (or the engine's), then cheque samples for floating and currency types, then the option samples.
VANDREL_RT_EXPORT void QxFillFormatList(QObject *component, TppDataType dataType, TStrings *list);

// The designer fills a format list through this message when it wants to supply its own formats.
inline constexpr int ppDesignMessageFormatList = 1135;
inline constexpr int ppDesignMessageFormatListParam = 5050;
using TQxDesignMessageHandler
    = std::function<void(QObject *component, int message, int param, TStrings &list)>;
// Installed by the designer; none by default.
VANDREL_RT_EXPORT void QxSetDesignMessageHandler(TQxDesignMessageHandler handler);

// ---- Cheque amounts -----------------------------------------------------------------------------

// The amount in English words: "One Hundred Twenty-Three Dollars And 45 Cents", or with the fraction
// as a number "One Hundred Twenty-Three And 45 / 100 Dollars". A negative amount gives an "ERROR: "
// text; a whole part of more than 15 digits raises VandrelException.
VANDREL_RT_EXPORT QString QxNumberToChequeWords(Currency amount, bool fractionAsNumber,
                                                tQxChqTextCase textCase, const QString &prefix,
                                                const QString &suffix);

// The amount in figures padded with the fill character: "****$1.00****". The cents are truncated,
// never rounded. A negative amount gives an "ERROR: " text.
VANDREL_RT_EXPORT QString QxChequeAmount(Currency amount, QChar fill, qint32 fillBefore, qint32 fillAfter,
                                         qint32 minimumDigits, bool thousandsSeparators, bool currencySymbol,
                                         bool symbolNextToDigits);

// Library start and end of this unit: the end releases the cheque word tables.
VANDREL_RT_EXPORT void VandrelUtilityInitialization();
VANDREL_RT_EXPORT void VandrelUtilityFinalization();

// ---- Merge-field references and data lists ------------------------------------------------------

class TComponent;
class TppDataPipeline;
class TppField;

// A reference to a field inside text: "{Pipeline.Field:format}". The pipeline part is left out when
// the field's pipeline is the report's main pipeline; the format is trimmed and left out when empty.
VANDREL_RT_EXPORT QString QxMakeMergeField(const TppDataPipeline *mainPipeline,
                                           const TppDataPipeline *pipeline, const TppField *field,
                                           const QString &format);

// Splits one reference into its pipeline name (the main pipeline's name when the reference has none),
// field name and format. A full stop separates pipeline and field only before the first colon; the
// last character is taken as the closing brace. A text that does not start with "{" gives three empty
// strings.
VANDREL_RT_EXPORT void QxMergeFieldBreakIntoConstituents(const QString &text,
                                                         const TppDataPipeline *mainPipeline,
                                                         QString &pipelineName, QString &fieldName,
                                                         QString &format);

// Appends the pipelines a component owned by owner may refer to, each named and attached: the visible
// pipelines owner owns and those of the data modules of the reports it owns; then, with
// QxSearchDataModules, the visible pipelines of the application's data modules whose names are not
// listed yet.
VANDREL_RT_EXPORT void QxBuildPipelineList(TComponent *owner, TStrings *list);

class TppComponent;

// The component whose pipelines a component's merge-field references may name, and where pickers list
// them: the owner of the main report the component prints in (the module), the main report itself when
// it has no owner, or the component's own owner outside any report.
VANDREL_RT_EXPORT TComponent *QxPipelineOwner(const TppComponent *component);

// Appends the printable fields of the pipeline, each named and attached.
VANDREL_RT_EXPORT void QxBuildFieldList(TppDataPipeline *pipeline, TStrings *list);

// Whether the pipeline could feed a calendar: it has a date field and a boolean or integer field.
VANDREL_RT_EXPORT bool CandidateCalendarPipeline(TppDataPipeline *pipeline);

class TppComponent;

// Replaces the list with the components the component may shift relative to: "<None>" without an
// object first, then every stretchable of its band the engine accepts (ppIsValidStretchable), in the
// band's order, each with its object attached. An entry reads as the object's description, or just
// as its user name when the description says no more than that. A component in a region gets only
// "<None>".
VANDREL_RT_EXPORT void QxFillShiftRelativeList(TppComponent *component, TStrings *list);

// ---- Forms --------------------------------------------------------------------------------------

class QWidget;

// Where a form of formSize opens beside the cursor inside workArea (screen pixels): 20 pixels to the
// right of the cursor, or to its left when it would pass the right edge; 5 pixels above the cursor, or
// with its bottom 5 pixels above the work area's bottom when it would pass it; never past the work
// area's right edge when it fits, nor left of or above the area's pixel 1 (counted from its corner).
VANDREL_RT_EXPORT QPoint qxFormPositionNearCursor(QPoint cursor, QSize formSize, QRect workArea);

// Moves the form beside the mouse cursor inside the work area of the screen the cursor is on, keeping its
// size unless it is larger than that area (then it shrinks to fit). Editors and dialogs call it once
// their size is settled, before they are shown.
VANDREL_RT_EXPORT void PositionFormNearCursor(QWidget *form);

class TQxNumericEdit;
class TQxNumericSpinner;

// Adapts a measurement's edit and spinner to the report's unit: the edit takes exactly decimals digits
// after the separator, whatever unit the pair was set up for before; the spinner steps by step between
// minimum and maximum.
VANDREL_RT_EXPORT void QxSetOneUOMEditor(TQxNumericEdit *edit, TQxNumericSpinner *spinner, double minimum,
                                         double maximum, double step, qint32 decimals);
