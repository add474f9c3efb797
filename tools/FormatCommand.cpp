// tools/FormatCommand.cpp
//
// The "format" command: reads a value written on the command line as the named data type and prints it
// through QxFormat, so display formats and format options can be tried without a report.
#include "tools/GuiApplication.h"
#include "tools/PackagesLoaded.h"

#include "tools/FormatCommand.h"
#include <QGuiApplication>

#include "Host/core/DataType.h"
#include "Host/core/FormatSettings.h"
#include "Host/core/Variant.h"
#include "tools/CommandLine.h"
#include "tools/ValueText.h"

namespace {

// Carries the parsed command line to runFormatCommand. The value stays text until the data type is
// known. hasValue tells an omitted VALUE from an empty one.
struct FormatRequest
{
    TppDataType dataType = dtString;
    bool null = false;
    QString localeFile;
    QString format;
    QString value;
    bool hasValue = false;
};

// Returns false when the arguments asked for help, which is then written to out.
bool parseArguments(const QStringList &arguments, QTextStream &out, FormatRequest &request)
{
    CommandLine line(
        QStringLiteral("format"),
        QStringLiteral("[--type TYPE] [--null] [--locale-file FILE] FORMAT [VALUE]"),
        QStringLiteral("Prints VALUE formatted with a display format or format option, as a component\n"
                       "prints it. Numbers are read in C notation, dates as YYYY-MM-DD, date-times as\n"
                       "YYYY-MM-DD hh:mm[:ss], booleans as true or false."));
    const QCommandLineOption type(
        QStringLiteral("type"),
        QStringLiteral("dtString (default), dtInteger, dtDouble, dtCurrency, dtDate, dtBoolean ..."),
        QStringLiteral("TYPE"));
    const QCommandLineOption null(QStringLiteral("null"),
                                  QStringLiteral("format a null value instead of VALUE"));
    const QCommandLineOption localeFile(QStringLiteral("locale-file"),
                                        QStringLiteral("Name=value lines overriding the US-English defaults"),
                                        QStringLiteral("FILE"));
    line.addOption(type);
    line.addOption(null);
    line.addOption(localeFile);
    line.addPositional(QStringLiteral("FORMAT"),
                       QStringLiteral("a display format ('#,0.00') or format options ('&CWords')"));
    line.addPositional(QStringLiteral("VALUE"), QStringLiteral("the value to format"));
    // Needed so that a VALUE such as "-1234.5" is kept as a positional argument instead of failing
    // as an unknown option.
    line.setNegativeNumbersArePositional(true);
    // FORMAT is required and VALUE optional, so one or two positional arguments are allowed.
    if (!line.parse(arguments, out, 1, 2))
        return false;

    // Without --type the data type stays dtString. A name ppDataTypeFromName does not know stops
    // the command with ExitUsage.
    if (line.isSet(type) && !ppDataTypeFromName(line.value(type), request.dataType))
        line.fail(QStringLiteral("unknown data type '%1' (dtString, dtInteger, dtDouble, dtCurrency, dtDate, "
                                 "dtDateTime, dtBoolean ...)")
                      .arg(line.value(type)));
    const QStringList positionals = line.positionalArguments();
    request.null = line.isSet(null);
    request.localeFile = line.value(localeFile);
    request.format = positionals.at(0);
    // hasValue relies on parse having already limited the positional arguments to one or two.
    request.hasValue = positionals.size() == 2;
    request.value = positionals.value(1);
    // --null and VALUE conflict; with neither, the value formatted is a default-constructed
    // Variant.
    if (request.null && request.hasValue)
        line.fail(QStringLiteral("--null and a VALUE cannot both be given"));
    return true;
}

} // namespace

int runFormatCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    return ppRunCommand(err, [&] {
        FormatRequest request;
        if (!parseArguments(arguments, out, request))
            return ExitSuccess;
        // The locale file is read into FormatSettings() while this guard object is alive.
        ScopedFormatSettings restoreSettings;
        if (!request.localeFile.isEmpty())
            ReadFormatSettingsFile(request.localeFile, FormatSettings());

        // The value is read from its text before any application or package starts. A value that
        // does not fit its type therefore fails without loading a package.
        Variant value;
        if (request.null)
            value = Variant::Null();
        else if (request.hasValue)
            value = ppValueFromText(request.value, request.dataType);

        // The formatting is the component set's, from its package (found beside the program).
        const auto application = ppStartGuiApplication();
        const PackagesLoaded packages;
        using FormatFunction
            = void (*)(const QString *format, int dataType, const Variant *value, QString *text);
        // The format function is looked up by name in the loaded packages and called through this
        // pointer type. Arguments pass by pointer and the data type as a plain int.
        const auto format = PackagesLoaded::RequireFunction<FormatFunction>("vandrelPackageFormat");
        QString text;
        format(&request.format, request.dataType, &value, &text);
        out << text << '\n';
        out.flush();
        return ExitSuccess;
    });
}
