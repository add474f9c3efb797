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
    // The program on the offscreen platform, or with no display at all.
    QProcessEnvironment environment(bool withDisplay) const
    {
        QProcessEnvironment environment = vandrelEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (withDisplay)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        else
            environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return environment;
    }
    ProgramRun run(const QStringList &arguments, bool withDisplay = true,
                   const QString &command = QStringLiteral("preview")) const
    {
        QProcess process;
        process.setProcessEnvironment(environment(withDisplay));
        process.start(QStringLiteral(VANDREL_PROGRAM), QStringList(command) + arguments);
        return finishRun(process, 60000);
    }
    // Starts the command and expects it still to be showing its window a few seconds later, with
    // nothing said on standard error; then ends it.
    void expectShownUntilClosed(const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment(true));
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
        bool withDisplay;
        const char *error;
        int exitCode; // 2 for a command line the command cannot follow
    } cases[] = {
        {{}, true, "usage: vandrel preview MODULE", 2},
        {{demoModule(), demoModule()}, true, "usage: vandrel preview MODULE", 2},
        {{demoModule(), "--out", "x.pdf"}, true, "Unknown option 'out'", 2},
        {{demoModule(), "--db", ""}, true, "--db needs a database file name", 2},
        {{path("absent.rtm"), "--db", FDatabase}, true, "absent.rtm' not found", 1},
        {{demoModule(), "--db", path("absent.db")}, true, "absent.db' not found", 1},
        {{demoModule(), "--package", path("none.so")}, true, "none.so' not found", 1},
        {{demoModule(), "--db", FDatabase}, false, "The preview needs a display", 1},
    };
    for (const auto &c : cases) {
        const ProgramRun result = run(c.arguments, c.withDisplay);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.error;
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("ERROR: "))) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.error))) << result.err.toStdString();
    }
}

TEST_F(PreviewCommand, ShowsTheDemoListingUntilClosed)
{
    // The pages are laid out and the window waits for its user.
    expectShownUntilClosed({QStringLiteral("preview"), demoModule(), QStringLiteral("--db"), FDatabase});
}

TEST_F(DesignCommand, RefusesWhatItCannotOpen)
{
    writeFile(path("data.rtm"), "object Data: TDataModule\nend\n");
    const struct
    {
        QStringList arguments;
        bool withDisplay;
        const char *error;
        int exitCode; // 2 for a command line the command cannot follow
    } cases[] = {
        {{demoModule(), demoModule()}, true, "usage: vandrel design [MODULE]", 2},
        {{demoModule(), "--db", FDatabase}, true, "Unknown option 'db'", 2},
        {{path("absent.rtm")}, true, "absent.rtm': No such file or directory", 1},
        {{path("data.rtm")}, true, "data.rtm holds no report to design", 1},
        {{demoModule(), "--package", path("none.so")}, true, "none.so' not found", 1},
        {{demoModule()}, false, "The designer needs a display", 1},
    };
    for (const auto &c : cases) {
        const ProgramRun result = run(c.arguments, c.withDisplay, QStringLiteral("design"));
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
