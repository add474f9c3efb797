// tests/tools/QtNoticesTest.cpp — the program keeps Qt's notices that a user cannot act on (no runtime
// folder for root, what the offscreen platform cannot do) off standard error, and its own messages on it.
#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/ProgramRun.h"

#include <QProcessEnvironment>

namespace {

using namespace testing_support;

class QtNoticesTest : public DemoDatabaseTest
{
};

TEST_F(QtNoticesTest, NoQtNoticeReachesStandardErrorOfAnyCommand)
{
    // As in a container run as root: no session, so no runtime folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString pdf = path("listing.pdf");
    const QList<QStringList> commands {
        {QStringLiteral("help"), QStringLiteral("print")},
        {QStringLiteral("format"), QStringLiteral("--type"), QStringLiteral("dtDate"),
         QStringLiteral("mmmm d, yyyy"), QStringLiteral("2026-12-13")},
        {QStringLiteral("print"), demoModule(), QStringLiteral("--db"), FDatabase, QStringLiteral("--out"),
         pdf},
    };
    for (const QStringList &command : commands) {
        const ProgramRun run = runVandrelIn(environment, command);
        EXPECT_EQ(run.exitCode, 0) << command.join(QLatin1Char(' ')).toStdString() << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("QStandardPaths"))) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("QStandardPaths"))) << run.out.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("This plugin does not support")))
            << run.err.toStdString();
    }
    EXPECT_GT(pdfPages(pdf).size(), 0);

    // The program's own errors still reach the user.
    const ProgramRun wrong = runVandrelIn(environment, {QStringLiteral("print"), path("missing.rtm")});
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("ERROR"))) << wrong.err.toStdString();
}

} // namespace
