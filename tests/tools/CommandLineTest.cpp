// tests/tools/CommandLineTest.cpp — the program's command line as a user meets it: help for every
// command, the version, one wording and exit code for usage errors, and the classes and describe
// commands checked against the class registry of the code itself.
#include "Host/core/Version.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/LengthProperties.h"
#include "Source/VandrelTypes.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/QtPrinters.h"

#include <QMetaProperty>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Every command the program offers; the first test checks that the overview help lists each one
// and that each has help of its own.
const char *const commands[]
    = {"print", "render", "preview", "design", "classes", "describe", "format", "calendar", "demo-db"};

TEST(CommandLine, EveryCommandHasHelpThatExitsZero)
{
    const ProgramRun overview = runVandrel({QStringLiteral("--help")});
    EXPECT_EQ(overview.exitCode, 0);
    EXPECT_TRUE(overview.out.startsWith(QLatin1String("usage: vandrel COMMAND")))
        << overview.out.toStdString();
    // A bare `help` must print exactly the overview that `--help` prints.
    EXPECT_EQ(runVandrel({QStringLiteral("help")}).out, overview.out);

    for (const char *command : commands) {
        const QString name = QString::fromLatin1(command);
        // The name must open an indented line and be followed by spaces and a word, as in "\n
        // print   Print…"; a name that only appears inside another line's prose does not match.
        EXPECT_TRUE(overview.out.contains(QRegularExpression(QStringLiteral("\\n  %1 +\\w").arg(name))))
            << command;
        const ProgramRun help = runVandrel({QStringLiteral("help"), name});
        const ProgramRun option = runVandrel({name, QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0) << command << help.err.toStdString();
        // Help goes to standard output only; any text on standard error fails here.
        EXPECT_EQ(help.err, QString()) << command;
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: vandrel %1").arg(name)))
            << help.out.toStdString();
        // Each command's help must show the help option and the same exit-status legend, so the
        // three codes read alike across commands.
        EXPECT_TRUE(help.out.contains(QLatin1String("  -h, --help"))) << command;
        EXPECT_TRUE(help.out.contains(
            QLatin1String("Exit status: 0 done, 1 a report or data error, 2 a usage error")));
        EXPECT_EQ(option.exitCode, 0) << command;
        // `help NAME` and `NAME --help` must give the same text, byte for byte.
        EXPECT_EQ(option.out, help.out) << command;
    }
}

TEST(CommandLine, HelpOfTheWindowCommandsNeedsNoDisplay)
{
    // Without these variables no display can be found, so design and preview must print their help
    // before anything would try to open a window, and still exit 0.
    QProcessEnvironment environment = vandrelEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    for (const char *command : {"design", "preview"}) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VANDREL_PROGRAM),
                      {QString::fromLatin1(command), QStringLiteral("--help")});
        const ProgramRun run = finishRun(process, 60000);
        EXPECT_EQ(run.exitCode, 0) << command << run.err.toStdString();
        EXPECT_TRUE(
            run.out.startsWith(QStringLiteral("usage: vandrel %1").arg(QString::fromLatin1(command))));
    }
}

// One version, the project's in CMakeLists.txt (which the packages take too): the engine's, the
// component set's QxVersion and the program's all read it.
TEST(CommandLine, VersionIsTheProjectsVersionEverywhere)
{
    // The build's version string is the reference: the host's string must equal it, and its major
    // and minor numbers must form its prefix, so major 2 and minor 5 need a project version
    // starting "2.5".
    const QString project = QStringLiteral(VANDREL_VERSION);
    EXPECT_EQ(QLatin1String(ppHostVersion), project);
    EXPECT_TRUE(project.startsWith(QStringLiteral("%1.%2").arg(ppHostVersionMajor).arg(ppHostVersionMinor)));
    EXPECT_EQ(QxVersion(), project);
    const ProgramRun run = runVandrel({QStringLiteral("--version")});
    EXPECT_EQ(run.exitCode, 0);
    // Exactly one line, program name, space, version and newline, with nothing after it.
    EXPECT_EQ(run.out, QStringLiteral("vandrel %1\n").arg(project));
}

TEST(CommandLine, UsageErrorsShareOneWordingAndExitTwo)
{
    // A null helpCommand means the error's third line points to the general command list rather
    // than to one command's options.
    const struct
    {
        QStringList arguments;
        const char *message;
        const char *usage; // the usage line's start
        const char *helpCommand;
    } cases[] = {
        {{}, "COMMAND is missing", "usage: vandrel COMMAND", nullptr},
        {{"frobnicate"}, "There is no command 'frobnicate'", "usage: vandrel COMMAND", nullptr},
        {{"help", "frobnicate"}, "There is no command 'frobnicate'", "usage: vandrel COMMAND", nullptr},
        {{"print", "m.rtm", "--out", "x.pdf", "--bogus"},
         "Unknown option 'bogus'.",
         "usage: vandrel print MODULE",
         "print"},
        {{"print", "--out", "x.pdf"}, "MODULE is missing", "usage: vandrel print MODULE", "print"},
        {{"render", "a.vra", "--out"},
         "Missing value after '--out'.",
         "usage: vandrel render ARCHIVE",
         "render"},
        {{"describe"}, "CLASS or --all is needed", "usage: vandrel describe", "describe"},
        {{"classes", "extra"}, "Unexpected argument 'extra'", "usage: vandrel classes", "classes"},
        {{"calendar", "--first", "2000-13", "--last", "2001-01"},
         "--first needs a month written YYYY-MM, not '2000-13'",
         "usage: vandrel calendar",
         "calendar"},
        {{"demo-db"}, "PATH is missing", "usage: vandrel demo-db PATH", "demo-db"},
        {{"preview"}, "MODULE is missing", "usage: vandrel preview MODULE", "preview"},
    };
    for (const auto &c : cases) {
        // The arguments joined with spaces label each failure, so a broken case can be told from
        // the others.
        const std::string what = c.arguments.join(QLatin1Char(' ')).toStdString();
        const ProgramRun run = runVandrel(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << what;
        // A usage error writes nothing to standard output; all three lines go to standard error.
        EXPECT_EQ(run.out, QString()) << what;
        const QStringList lines = run.err.split(QLatin1Char('\n'));
        // Three lines that each end in a newline split into four parts, the last one empty, so
        // this also checks that the final line is terminated.
        ASSERT_EQ(lines.size(), 4) << what << "\n" << run.err.toStdString(); // three lines and the end
        // The first line is the message with an "ERROR: " prefix and nothing else.
        EXPECT_EQ(lines.at(0), QStringLiteral("ERROR: ") + QString::fromUtf8(c.message)) << what;
        EXPECT_TRUE(lines.at(1).startsWith(QString::fromUtf8(c.usage))) << what << lines.at(1).toStdString();
        EXPECT_EQ(lines.at(2),
                  c.helpCommand ? QStringLiteral("Run 'vandrel help %1' for the options.")
                                      .arg(QString::fromLatin1(c.helpCommand))
                                : QStringLiteral("Run 'vandrel help' for the commands."))
            << what;
    }
}

TEST(ClassesCommand, ListsEveryRegisteredClassWithItsBase)
{
    const ProgramRun run = runVandrel({QStringLiteral("classes")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList listed;
    for (const QString &line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Each line is class, base and origin, with no spaces inside a column.
        ASSERT_EQ(columns.size(), 3) << line.toStdString();
        listed.append(columns.at(0));
        // The test links the host and the component set the program loads as a package.
        const QMetaObject *meta = ppFindClass(columns.at(0));
        ASSERT_NE(meta, nullptr) << line.toStdString();
        // The printed base must be the meta-object's own superclass, so the listing cannot drift
        // from the registered class tree.
        EXPECT_EQ(columns.at(1), QString::fromLatin1(meta->superClass()->className())) << line.toStdString();
        // The set's classes are named TQx… (tQx… for its draw commands) and TVandrel…; the host's Tpp….
        const bool fromSet = columns.at(0).startsWith(QLatin1String("TQx"), Qt::CaseInsensitive)
            || columns.at(0).startsWith(QLatin1String("TVandrel"));
        EXPECT_EQ(columns.at(2), fromSet ? QStringLiteral("VandrelRT") : QStringLiteral("host"))
            << line.toStdString();
    }
    // The listing must match the registry's own list in content and order, so a missing, extra or
    // reordered class fails.
    EXPECT_EQ(listed, ppRegisteredClassNames());
    EXPECT_TRUE(listed.contains(QLatin1String("TppReport")));
    EXPECT_TRUE(listed.contains(QLatin1String("TQxText")));
}

TEST(DescribeCommand, ShowsEachPublishedPropertyWithTypeDefaultAndStorage)
{
    ensureGuiTestApplication();
    const ProgramRun run
        = runVandrel({QStringLiteral("describe"), QStringLiteral("TppLabel"), QStringLiteral("TQxText")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // QxVersion's value is the version itself, so only the text before it and the storage note
    // after it are matched, as two separate fragments.
    const QStringList expected = {
        QStringLiteral("TppLabel < TppCustomText < TppStretchable < TppComponent"),
        QStringLiteral("  Left: Length (thousandths of a millimetre) = 0  [stored, from TppComponent]"),
        QStringLiteral("  Caption: String = ''  [stored]"),
        QStringLiteral("  Font.Style: set of TFontStyles = []  [stored, from TppCustomText]\n"
                       "      values: fsBold, fsItalic, fsUnderline, fsStrikeOut"),
        QStringLiteral("  Alignment: TppFieldAlignment = taLeftJustify  [stored, from TppCustomText]\n"
                       "      values: taLeftJustify, taRightJustify, taCenter"),
        QStringLiteral("  ResetGroup: reference to a TppGroup = nil  [stored, from TppComponent]"),
        QStringLiteral("  QxVersion: String = '"),
        QStringLiteral("[always stored, from TVandrelCustomComponent]"),
        QStringLiteral("  BottomOffset: Integer = 0  [not stored, from TVandrelCustomComponent]"),
        QStringLiteral("  MergeEnabled: Boolean = False  [stored]"),
        QStringLiteral("  OnGetText(Text: daString, by reference)"),
    };
    for (const QString &text : expected)
        EXPECT_TRUE(run.out.contains(text)) << text.toStdString() << "\n" << run.out.toStdString();

    // Every published property of the class is listed, and a length is said to be one exactly when
    // the class declares it so.
    const QMetaObject *label = ppFindClass(QStringLiteral("TppLabel"));
    ASSERT_NE(label, nullptr);
    // Only the text before TQxText's heading is searched, so a property of the same name listed
    // under TQxText cannot satisfy a TppLabel check.
    const QString labelPart = run.out.section(QStringLiteral("\nTQxText <"), 0, 0);
    // Properties declared by TPersistent and its bases come first in the meta-object and are
    // skipped; only those added further down the hierarchy are checked.
    for (int i = TPersistent::staticMetaObject.propertyCount(); i < label->propertyCount(); ++i) {
        const QMetaProperty property = label->property(i);
        // Properties whose type is a QObject pointer are skipped, since their own properties are
        // listed under dotted names instead.
        if (property.metaType().flags() & QMetaType::PointerToQObject)
            continue; // sub-objects show as their own properties (Font.Name ...)
        const QString line = QStringLiteral("\n  %1: ").arg(QString::fromLatin1(property.name()));
        const qsizetype at = labelPart.indexOf(line);
        ASSERT_GE(at, 0) << property.name();
        // A property counts as a length when its line's type reads "Length", and this must agree
        // with ppIsLengthProperty in both directions.
        const bool isLength = labelPart.mid(at + line.size()).startsWith(QLatin1String("Length"));
        EXPECT_EQ(isLength, ppIsLengthProperty(label, property.name())) << property.name();
    }
}

TEST(DescribeCommand, RefusesAClassNoLoadedPackageProvides)
{
    const ProgramRun run = runVandrel({QStringLiteral("describe"), QStringLiteral("TNoSuchClass")});
    // The arguments are well formed, so an unknown class is a report error with exit code 1, not a
    // usage error with 2, and it produces no usage lines.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              QStringLiteral("ERROR: Class TNoSuchClass not found: no loaded package provides it\n"));
    EXPECT_EQ(run.out, QString());
}

} // namespace
