// tests/designer/GuardedApplicationTest.cpp — a program built on the guarded application, as the
// designer command builds it: an error thrown from a window's key handler leaves the program running
// with the design as its last step left it. A program of its own, since a process has one application.
#include "Host/core/Exception.h"
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignerWindow.h"
#include "Host/designer/EventGuard.h"
#include "Host/report/HostUnits.h"
#include "Host/report/Report.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

void setDetailHeight(TppDesignDocument *document, int heightMMThou)
{
    document->Report()->FindComponent(QStringLiteral("Detail"))->setProperty("Height", heightMMThou);
}

// A part of the window whose key handler changes the design without recording it and then fails, as a
// component's own editor did on a damaged colour list.
class FailingKeyHandler : public QWidget
{
public:
    FailingKeyHandler(TppDesignDocument *document, QWidget *parent) : QWidget(parent), FDocument(document) { }

protected:
    void keyPressEvent(QKeyEvent *) override
    {
        setDetailHeight(FDocument, 99000);
        throw Exception(QStringLiteral("Invalid color list entry 'Sea,blue-ish'"));
    }

private:
    TppDesignDocument *FDocument;
};

QMessageBox *failureBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->objectName() == QLatin1String("eventFailure") && box->isVisible())
            return box;
    }
    return nullptr;
}

TEST(GuardedApplication, KeepsRunningWithTheDesignRestoredAfterAKeyHandlerThrows)
{
    ASSERT_NE(qobject_cast<TppGuardedApplication *>(QCoreApplication::instance()), nullptr);
    TppDesignerWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TppDesignDocument *document = window.Document();
    document->Change(QStringLiteral("Change Detail.Height"), [&] { setDetailHeight(document, 30000); });
    const QString recorded = document->Text();

    auto *handler = new FailingKeyHandler(document, &window);
    handler->show();
    QTest::keyClick(handler, Qt::Key_A);

    EXPECT_EQ(document->Text(), recorded);
    EXPECT_EQ(document->UndoStack()->count(), 1);
    // The program goes on: timers fire, the message shows, and the design can still be edited.
    bool timerFired = false;
    QTimer::singleShot(0, [&] { timerFired = true; });
    QTest::qWait(30);
    EXPECT_TRUE(timerFired);
    QMessageBox *box = failureBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QLatin1String("Sea,blue-ish"))) << box->text().toStdString();
    box->close();
    document->Change(QStringLiteral("Change Detail.Height"), [&] { setDetailHeight(document, 40000); });
    EXPECT_EQ(document->UndoStack()->count(), 2);
    EXPECT_TRUE(window.isVisible());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TppGuardedApplication application(argc, argv);
    ppHostStartUnits();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    ppHostEndUnits();
    return result;
}
