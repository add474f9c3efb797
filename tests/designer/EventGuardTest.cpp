// tests/designer/EventGuardTest.cpp — what the guarded application does once an error has escaped an
// event handler: every open design put back as its last step left it, one message box for the user.
#include "Host/designer/EventGuard.h"
#include "Host/designer/DesignDocument.h"
#include "Host/report/Band.h"
#include "Host/report/Report.h"
#include "tests/support/GuiTestApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

QList<QMessageBox *> failureBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->objectName() == QLatin1String("eventFailure") && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

void closeFailureBoxes()
{
    for (int round = 0; round < 5; ++round) {
        for (QMessageBox *box : failureBoxes())
            box->close();
        QTest::qWait(10);
    }
}

int detailHeight(const TppDesignDocument &document)
{
    return document.Report()->FindComponent(QStringLiteral("Detail"))->property("Height").toInt();
}

void setDetailHeight(const TppDesignDocument &document, int heightMMThou)
{
    document.Report()->FindComponent(QStringLiteral("Detail"))->setProperty("Height", heightMMThou);
}

TEST(EventFailureRecovery, PutsEveryOpenDesignBackAsItsLastStepLeftIt)
{
    ensureGuiTestApplication();
    TppDesignDocument first;
    TppDesignDocument second;
    first.Change(QStringLiteral("Change Detail.Height"), [&] { setDetailHeight(first, 30000); });
    const QString firstRecorded = first.Text();
    const QString secondRecorded = second.Text();

    // A handler changed both designs without recording the change, then failed half-way.
    setDetailHeight(first, 41000);
    setDetailHeight(second, 52000);
    ppRecoverFromEventFailure(QStringLiteral("The colour list is damaged"));

    EXPECT_EQ(first.Text(), firstRecorded);
    EXPECT_EQ(detailHeight(first), 30000);
    EXPECT_EQ(second.Text(), secondRecorded);
    EXPECT_EQ(first.UndoStack()->count(), 1) << "the recorded step stays undoable";
    EXPECT_FALSE(second.IsModified());
    closeFailureBoxes();
}

TEST(EventFailureRecovery, ShowsTheMessageOnceTheEventHasUnwoundOneBoxAtATime)
{
    ensureGuiTestApplication();
    TppDesignDocument document;
    ppRecoverFromEventFailure(QStringLiteral("First failure"));
    EXPECT_TRUE(failureBoxes().isEmpty()) << "no box inside the failed event";
    ppRecoverFromEventFailure(QStringLiteral("First failure")); // every paint of a damaged component
    ppRecoverFromEventFailure(QStringLiteral("Second failure"));
    QTest::qWait(20);

    ASSERT_EQ(failureBoxes().size(), 1);
    EXPECT_TRUE(failureBoxes().first()->text().contains(QLatin1String("First failure")));
    failureBoxes().first()->close();
    QTest::qWait(20);
    ASSERT_EQ(failureBoxes().size(), 1);
    EXPECT_TRUE(failureBoxes().first()->text().contains(QLatin1String("Second failure")));
    failureBoxes().first()->close();
    QTest::qWait(20);
    EXPECT_TRUE(failureBoxes().isEmpty()) << "the same failure twice shows once";
}

TEST(EventFailureRecovery, AFailureDuringTheRecoveryIsNotRecoveredFromAgain)
{
    ensureGuiTestApplication();
    TppDesignDocument document;
    int restores = 0;
    // A view that fails again when the design is put back would otherwise start the recovery over and
    // over, each time inside the last one.
    QObject::connect(&document, &TppDesignDocument::RootReplaced, &document, [&] {
        ++restores;
        ppRecoverFromEventFailure(QStringLiteral("Failed again while restoring"));
    });
    ppRecoverFromEventFailure(QStringLiteral("First failure"));
    EXPECT_EQ(restores, 1);
    closeFailureBoxes();
}

} // namespace
