// tests/tools/SystemInfoPrintTest.cpp — the demo modules' system information as the program prints it:
// every field of the system pipeline on the system information page, copy by copy, and the letters'
// head and order numbers read from pipelines that are not the report's own.
#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/ProgramRun.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace testing_support;

namespace {

class SystemInfoPrintTest : public DemoDatabaseTest
{
protected:
    ProgramRun print(const QString &module, const QString &output)
    {
        return runVandrel({QStringLiteral("print"), module, QStringLiteral("--db"), FDatabase,
                           QStringLiteral("--out"), path(output)});
    }
};

// The value printed beside a field's name: the rest of the name's line.
QString valueOf(const QString &page, const QString &field)
{
    const QRegularExpression line(QStringLiteral("^%1 +(.*)$").arg(QRegularExpression::escape(field)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(page);
    return match.hasMatch() ? match.captured(1).trimmed() : QStringLiteral("<no line for %1>").arg(field);
}

// pdftotext keeps each row of the page on a line of its own, name and value apart.
QStringList layoutPages(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

} // namespace

TEST_F(SystemInfoPrintTest, TheSystemPagePrintsEveryFieldCopyByCopy)
{
    // Run from the test's folder with short names, so that the whole command line fits its line.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANDREL_SYSTEM_MODULE), path("system.rtm")));
    const QStringList arguments
        = {"print", "system.rtm", "--db", "demo.db", "--out", "system.pdf", "--copies", "3"};
    QProcess process;
    process.setProcessEnvironment(vandrelEnvironment());
    process.setWorkingDirectory(FDir.path());
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    process.start(QStringLiteral(VANDREL_PROGRAM), arguments);
    const ProgramRun run = finishRun(process, 180000);
    const QDateTime after = QDateTime::currentDateTime().addSecs(60);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QStringList pages = layoutPages(path("system.pdf"));
    ASSERT_EQ(pages.size(), 3);
    passwd *user = getpwuid(geteuid());
    ASSERT_NE(user, nullptr);
    for (int copy = 1; copy <= 3; ++copy) {
        const QString &page = pages.at(copy - 1);
        for (const char *field : {"Current Date & Time", "Print Date & Time"}) {
            const QDateTime printed = QDateTime::fromString(valueOf(page, QString::fromUtf8(field)),
                                                            QStringLiteral("dddd, MMMM d, yyyy h:mm ap"));
            EXPECT_TRUE(printed.isValid() && printed >= before && printed <= after)
                << field << ": " << valueOf(page, QString::fromUtf8(field)).toStdString();
        }
        const struct
        {
            const char *field;
            QString expected;
        } cases[] = {
            {"Page Total Of Master Report", "1"},
            {"Page Number In Master Report", "1"},
            {"Copy Count", "3"},
            {"Copy Number", QString::number(copy)},
            {"Username", QString::fromLocal8Bit(user->pw_name)},
            {"Computer Name", QSysInfo::machineHostName()},
            {"Report Name", "SystemReport"},
            {"Archive File Name", "system.vra"},
            {"Document Name", "System information"},
            {"Text File Name", "system.txt"},
            {"Report Engine Version", "1.0"}, // the demo template stores no version of its own
            {"Vandrel Version", "1.3"},
            {"Application File Name", QFileInfo(QStringLiteral(VANDREL_PROGRAM)).canonicalFilePath()},
            {"Application Parameters", arguments.join(' ')},
            {"Application Author", "The Vandrel developers"},
            {"Application Copyright", "Copyright (C) 2026 The Vandrel developers"},
            {"Application File Version", "1.3"},
            {"Application Product Name", "vandrel"},
            {"Application Product Version", "1.3"},
            {"Application Description", "Prints, renders and formats Vandrel report modules"},
            {"Application Title", "vandrel"},
            {"Page Total Of Group", "1"},
            {"Page Number In Group", "1"},
        };
        for (const auto &c : cases)
            EXPECT_EQ(valueOf(page, QString::fromUtf8(c.field)).toStdString(), c.expected.toStdString())
                << c.field << ", copy " << copy;
        // Fields without a value print their name alone.
        for (const char *field : {"Printer Name", "Template Name", "Auto Search Description"})
            EXPECT_TRUE(page.contains(QString::fromUtf8(field))) << field;
        EXPECT_FALSE(page.contains(QLatin1String("ERROR"))) << page.toStdString();
    }
}

TEST_F(SystemInfoPrintTest, LettersReadTheirHeadAndOrderFromPipelinesOfTheirOwn)
{
    const ProgramRun run = print(QStringLiteral(VANDREL_LETTER_MODULE), QStringLiteral("letters.pdf"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Computed here from the orders table, not from the view the letters read.
    const auto latest = queryRows(
        FDatabase, QStringLiteral("SELECT MAX(OrderNo) FROM Orders GROUP BY CustNo ORDER BY CustNo"));
    const QStringList pages = pdfPages(path("letters.pdf"));
    ASSERT_EQ(pages.size(), latest.size());
    for (int i = 0; i < pages.size(); ++i) {
        const QString page = pages.at(i).simplified();
        EXPECT_TRUE(page.contains(QLatin1String("Vandrel Dive Supplies"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QLatin1String("12 Harbour Road, Port Ellen - Tel. 555-0142")))
            << page.toStdString();
        EXPECT_TRUE(page.contains(
            QStringLiteral("Your order %1 of").arg(latest.at(i).at(0).toInt(), 6, 10, QLatin1Char('0'))))
            << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size())));
        EXPECT_FALSE(page.contains(QLatin1String("ERROR"))) << page.toStdString();
    }
}
