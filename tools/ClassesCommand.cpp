// tools/ClassesCommand.cpp
//
// The classes and describe commands: the template vocabulary as the loaded code defines it, as text
// for a reader at a terminal and as the Markdown reference the docs keep.
#include "tools/ClassesCommand.h"

#include "Host/model/ClassRegistry.h"
#include "tools/ClassReference.h"
#include "tools/CommandLine.h"
#include "tools/GuiApplication.h"
#include "tools/ModuleSession.h"

#include <QGuiApplication>

#include <algorithm>
#include <memory>

namespace {

const char lengthUnit[] = "thousandths of a millimetre";

QString typeText(const PropertyReference &property)
{
    if (property.isLength)
        return QStringLiteral("Length (%1)").arg(QLatin1String(lengthUnit));
    return property.type;
}

// ---- Text ---------------------------------------------------------------------------------------

void writeClassText(QTextStream &out, const ClassReference &reference)
{
    out << reference.chain.join(QStringLiteral(" < ")) << "  (" << reference.origin << ")\n";
    out << "\nProperties:\n";
    for (const PropertyReference &property : reference.properties) {
        out << "  " << property.name << ": " << typeText(property);
        if (!property.defaultText.isEmpty())
            out << " = " << property.defaultText;
        out << "  [" << property.storage;
        if (property.declaredBy != reference.name)
            out << ", from " << property.declaredBy;
        out << "]\n";
        if (!property.values.isEmpty())
            out << "      values: " << property.values.join(QStringLiteral(", ")) << '\n';
    }
    out << "\nEvents:" << (reference.events.isEmpty() ? " none\n" : "\n");
    for (const EventReference &event : reference.events)
        out << "  " << event.name << '(' << event.parameters.join(QStringLiteral("; ")) << ")\n";
}

// ---- Markdown -----------------------------------------------------------------------------------

QString anchor(const QString &className)
{
    return QStringLiteral("[%1](#%2)").arg(className, className.toLower());
}

QString cell(QString text)
{
    return text.replace(QLatin1Char('|'), QStringLiteral("\\|"));
}

// A default as code; a long one (a list of field definitions) is cut, `vandrel describe` shows it whole.
QString defaultCell(const QString &defaultText)
{
    if (defaultText.isEmpty())
        return {};
    constexpr int longest = 60;
    if (defaultText.size() > longest)
        return QStringLiteral("`%1` ...").arg(cell(defaultText.left(longest)));
    return QStringLiteral("`%1`").arg(cell(defaultText));
}

void writeMarkdown(QTextStream &out, const QList<ClassReference> &classes)
{
    out << "# Template reference\n\n"
           "Generated from the code by `scripts/template-reference.sh` (`vandrel describe --all "
           "--markdown`);\n"
           "do not edit it by hand: the tests fail when it differs from what the code generates. It lists "
           "every\n"
           "class a template can name: the host's own and those of the component package VandrelRT. See\n"
           "[templates.md](templates.md) for how a template is written. The TppDraw... classes are the draw\n"
           "commands that pages and archives hold, not components a template places.\n\n"
           "Each class lists its published properties but those of a base class that has a section of its\n"
           "own here (it has those too: see its base). A **Length** is an integer in "
        << lengthUnit
        << " (25400 is one inch). A default is\n"
           "what a new object holds: a template leaves a property out when it holds its default. *stored*\n"
           "properties are written when they differ from the default, *always stored* ones always, *not\n"
           "stored* ones never (they follow from other properties); *read-only* ones are never read from a\n"
           "template. Events are those a program binds a handler to by name (`raBindEventHandler`,\n"
           "`Host/events/Scripting.h`); a template holds no handlers.\n\n"
           "| class | base | from |\n|---|---|---|\n";
    for (const ClassReference &reference : classes)
        out << "| " << anchor(reference.name) << " | " << reference.base << " | " << reference.origin
            << " |\n";

    for (const ClassReference &reference : classes) {
        out << "\n## " << reference.name << "\n\n";
        out << "From " << reference.origin << ". ";
        if (!reference.base.isEmpty()) {
            const bool registered = ppFindClass(reference.base) != nullptr;
            out << "Base: " << (registered ? anchor(reference.base) : reference.base) << " (";
            out << reference.chain.mid(1).join(QStringLiteral(" < ")) << ").";
        }
        out << "\n\n";
        // A base class without a section of its own (TppCustomText, TppBand ...) has its properties
        // listed with each class built on it.
        QList<PropertyReference> own;
        for (const PropertyReference &property : reference.properties) {
            if (property.declaredBy == reference.name || !ppFindClass(property.declaredBy))
                own.append(property);
        }
        if (own.isEmpty()) {
            out << "No properties of its own.\n";
        } else {
            out << "| property | type | default | storage |\n|---|---|---|---|\n";
            for (const PropertyReference &property : std::as_const(own)) {
                QString type = typeText(property);
                if (!property.values.isEmpty())
                    type += QStringLiteral(": ") + property.values.join(QStringLiteral(", "));
                out << "| " << property.name << " | " << cell(type) << " | "
                    << defaultCell(property.defaultText) << " | " << property.storage << " |\n";
            }
        }
        if (!reference.events.isEmpty()) {
            out << "\nEvents:\n\n";
            for (const EventReference &event : reference.events)
                out << "* `" << event.name << '(' << event.parameters.join(QStringLiteral("; ")) << ")`\n";
        }
    }
}

} // namespace

int runClassesCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    return ppRunCommand(err, [&] {
        CommandLine line(
            QStringLiteral("classes"), QStringLiteral("[--package FILE]..."),
            QStringLiteral("Lists every class a template can name, the host's and those of the loaded\n"
                           "component packages: its name, its base class and where it comes from."));
        const QCommandLineOption package = ppPackageOption();
        line.addOption(package);
        if (!line.parse(arguments, out, 0, 0))
            return ExitSuccess;
        const auto application = ppStartGuiApplication();
        const ModuleSession session(line.values(package));
        QList<ClassReference> classes;
        qsizetype nameWidth = 0;
        qsizetype baseWidth = 0;
        for (const QString &name : ppRegisteredClassNames()) {
            classes.append(ppDescribeClass(name, false));
            nameWidth = std::max(nameWidth, name.size());
            baseWidth = std::max(baseWidth, classes.constLast().base.size());
        }
        for (const ClassReference &reference : std::as_const(classes))
            out << reference.name.leftJustified(nameWidth + 2) << reference.base.leftJustified(baseWidth + 2)
                << reference.origin << '\n';
        out.flush();
        return ExitSuccess;
    });
}

int runDescribeCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    return ppRunCommand(err, [&] {
        CommandLine line(
            QStringLiteral("describe"), QStringLiteral("(CLASS... | --all) [--markdown] [--package FILE]..."),
            QStringLiteral("Prints the published properties of registered classes as templates write them:\n"
                           "type, default, enumeration values, whether they are stored, and the events.\n"
                           "Lengths are in thousandths of a millimetre."));
        const QCommandLineOption all(QStringLiteral("all"), QStringLiteral("every registered class"));
        const QCommandLineOption markdown(QStringLiteral("markdown"),
                                          QStringLiteral("write the template reference in Markdown"));
        const QCommandLineOption package = ppPackageOption();
        for (const QCommandLineOption &option : {all, markdown, package})
            line.addOption(option);
        line.addPositional(QStringLiteral("CLASS"),
                           QStringLiteral("a class name, as `vandrel classes` lists it"));
        if (!line.parse(arguments, out, 0, -1))
            return ExitSuccess;
        if (line.isSet(all) == !line.positionalArguments().isEmpty())
            line.fail(line.isSet(all) ? QStringLiteral("--all and class names cannot both be given")
                                      : QStringLiteral("CLASS or --all is needed"));
        const auto application = ppStartGuiApplication();
        const ModuleSession session(line.values(package));
        const QStringList names = line.isSet(all) ? ppRegisteredClassNames() : line.positionalArguments();
        QList<ClassReference> classes;
        for (const QString &name : names)
            classes.append(ppDescribeClass(name));
        if (line.isSet(markdown)) {
            writeMarkdown(out, classes);
        } else {
            for (qsizetype i = 0; i < classes.size(); ++i) {
                if (i > 0)
                    out << '\n';
                writeClassText(out, classes.at(i));
            }
        }
        out.flush();
        return ExitSuccess;
    });
}
