// tests/preview/PreviewCommandTest.cpp — `vandrel preview` and `vandrel design`, the commands that show
// windows, run as a user runs them: what they refuse, and that they open the demo listing and stay open
// until they are closed.
#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/ProgramRun.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class PreviewCommand : public DemoDatabaseTest
{
protected:
    // The displays the program may find: the offscreen platform, none at all, or an X display that no
    // server answers.
    enum class Display { Offscreen, None, Unreachable };

    QProcessEnvironment environment(Display display) const
    {
        QProcessEnvironment environment = vandrelEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (display == Display::Offscreen)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        else if (display == Display::Unreachable)
            environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":987"));
        return environment;
    }
    ProgramRun run(const QStringList &arguments, Display display = Display::Offscreen,
                   const QString &command = QStringLiteral("preview")) const
    {
        QProcess process;
        process.setProcessEnvironment(environment(display));
        process.start(QStringLiteral(VANDREL_PROGRAM), QStringList(command) + arguments);
        return finishRun(process, 60000);
    }
    // Starts the command and expects it still to be showing its window a few seconds later, with
    // nothing said on standard error; then ends it.
    void expectShownUntilClosed(const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment(Display::Offscreen));
        process.start(QStringLiteral(VANDREL_PROGRAM), arguments);
        ASSERT_TRUE(process.waitForStarted());
        EXPECT_FALSE(process.waitForFinished(5000)) << process.readAllStandardError().toStdString();
        EXPECT_FALSE(process.readAllStandardError().contains("ERROR"));
        process.terminate();
        EXPECT_TRUE(process.waitForFinished(10000));
    }
};

using DesignCommand = PreviewCommand;

} // namespace

TEST_F(PreviewCommand, RefusesWhatItCannotShow)
{
    const struct
    {
        QStringList arguments;
        Display display;
        const char *error;
        int exitCode; // 2 for a command line the command cannot follow
    } cases[] = {
        {{}, Display::Offscreen, "usage: vandrel preview MODULE", 2},
        {{demoModule(), demoModule()}, Display::Offscreen, "usage: vandrel preview MODULE", 2},
        {{demoModule(), "--out", "x.pdf"}, Display::Offscreen, "Unknown option 'out'", 2},
        {{demoModule(), "--db", ""}, Display::Offscreen, "--db needs a database file name", 2},
        {{path("absent.rtm"), "--db", FDatabase}, Display::Offscreen, "absent.rtm' not found", 1},
        {{demoModule(), "--db", path("absent.db")}, Display::Offscreen, "absent.db' not found", 1},
        {{demoModule(), "--package", path("none.so")}, Display::Offscreen, "none.so' not found", 1},
        {{demoModule(), "--db", FDatabase, "--param", "City"}, Display::Offscreen, "NAME=VALUE", 2},
        {{demoModule(), "--db", FDatabase, "--param", "City=Kapaa", "--param", "City=Nassau"},
         Display::Offscreen,
         "City",
         2},
        {{demoModule(), "--db", FDatabase, "--param", "City=Kapaa"}, Display::Offscreen, "City", 1},
        {{demoModule(), "--db", FDatabase, "--locale-file", path("absent.locale")},
         Display::Offscreen,
         "absent.locale",
         1},
        {{demoModule(), "--db", FDatabase}, Display::None, "The preview needs a display", 1},
        {{demoModule(), "--db", FDatabase},
         Display::Unreachable,
         "The preview cannot open the display ':987'",
         1},
    };
    for (const auto &c : cases) {
        const ProgramRun result = run(c.arguments, c.display);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.error;
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("ERROR: "))) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.error))) << result.err.toStdString();
    }
}

TEST_F(PreviewCommand, ShowsTheDemoListingUntilClosed)
{
    // The pages are laid out and the window waits for its user.
    expectShownUntilClosed({QStringLiteral("preview"), demoModule(), QStringLiteral("--db"), FDatabase});
    // A report over a query takes its parameters as print does.
    expectShownUntilClosed({QStringLiteral("preview"), parameterModule(), QStringLiteral("--db"), FDatabase,
                            QStringLiteral("--param"), QStringLiteral("City=Kapaa"),
                            QStringLiteral("--param"), QStringLiteral("MinAmount:dtDouble=0")});
}

TEST_F(DesignCommand, RefusesWhatItCannotOpen)
{
    writeFile(path("data.rtm"), "object Data: TDataModule\nend\n");
    const struct
    {
        QStringList arguments;
        Display display;
        const char *error;
        int exitCode; // 2 for a command line the command cannot follow
    } cases[] = {
        {{demoModule(), demoModule()}, Display::Offscreen, "usage: vandrel design [MODULE]", 2},
        {{demoModule(), "--db", FDatabase}, Display::Offscreen, "Unknown option 'db'", 2},
        {{path("absent.rtm")}, Display::Offscreen, "absent.rtm': No such file or directory", 1},
        {{path("data.rtm")}, Display::Offscreen, "data.rtm holds no report to design", 1},
        {{demoModule(), "--package", path("none.so")}, Display::Offscreen, "none.so' not found", 1},
        {{demoModule()}, Display::None, "The designer needs a display", 1},
        {{demoModule()}, Display::Unreachable, "The designer cannot open the display ':987'", 1},
    };
    for (const auto &c : cases) {
        const ProgramRun result = run(c.arguments, c.display, QStringLiteral("design"));
        EXPECT_EQ(result.exitCode, c.exitCode) << c.error;
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("ERROR: "))) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.error))) << result.err.toStdString();
    }
}

TEST_F(DesignCommand, ShowsTheDemoListingOrANewDesignUntilClosed)
{
    expectShownUntilClosed({QStringLiteral("design"), demoModule()});
    expectShownUntilClosed({QStringLiteral("design")});
}
