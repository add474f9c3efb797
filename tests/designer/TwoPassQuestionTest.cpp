// tests/designer/TwoPassQuestionTest.cpp — choosing a page count for a system variable of a one-pass
// report in the inspector asks to switch the report to two passes; Yes does it in the same undo step.
#include "tests/designer/DesignerWindowFixture.h"

using namespace ppReportEnums;
using namespace ppSystemVariableEnums;

namespace {

using namespace designertest;

class TwoPassQuestion : public DesignerWindowTest
{
protected:
    // A system variable placed in the detail band with the toolbar, left selected.
    void placeSystemVariable()
    {
        ASSERT_EQ(report()->PassSetting(), psOnePass);
        placeWithToolbar(QStringLiteral("TppSystemVariable"), bandArea("Detail").topLeft() + QPoint(40, 6));
        ASSERT_NE(variable(), nullptr);
    }
    TppSystemVariable *variable() const
    {
        const auto found = report()->findChildren<TppSystemVariable *>();
        return found.isEmpty() ? nullptr : found.first();
    }
    // Runs edit, answering the question (when one is asked) with answer; whether it was asked.
    bool answering(QMessageBox::StandardButton answer, const std::function<void()> &edit)
    {
        // The question comes once the edit is committed, after the inspector's editor has opened:
        // watched for until then.
        bool asked = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            watch.stop();
            asked = box->objectName() == QLatin1String("twoPassQuestion");
            QTest::mouseClick(box->button(answer), Qt::LeftButton);
        });
        watch.start(10);
        edit();
        QApplication::processEvents();
        return asked;
    }
    bool chooseVarType(const QString &varType, QMessageBox::StandardButton answer)
    {
        return answering(answer, [&] { chooseInInspector("VarType", varType); });
    }
};

TEST_F(TwoPassQuestion, YesSwitchesTheReportToTwoPassesInTheSameUndoStep)
{
    placeSystemVariable();
    const int stepsBefore = window->Document()->UndoStack()->count();
    EXPECT_TRUE(chooseVarType(QStringLiteral("Page N of M"), QMessageBox::Yes));
    EXPECT_EQ(variable()->VarType(), vtPageSetDesc);
    EXPECT_EQ(report()->PassSetting(), psTwoPass);
    ASSERT_EQ(window->Document()->UndoStack()->count(), stepsBefore + 1) << "one step for both";

    window->Document()->UndoStack()->undo();
    EXPECT_EQ(variable()->VarType(), vtPageNo);
    EXPECT_EQ(report()->PassSetting(), psOnePass);
}

TEST_F(TwoPassQuestion, NoKeepsOnePassAndIsNotAskedAgainAtTheNextEdit)
{
    placeSystemVariable();
    const int stepsBefore = window->Document()->UndoStack()->count();
    EXPECT_TRUE(chooseVarType(QStringLiteral("Page count (M)"), QMessageBox::No));
    EXPECT_EQ(variable()->VarType(), vtPageCount);
    EXPECT_EQ(report()->PassSetting(), psOnePass);
    EXPECT_EQ(window->Document()->UndoStack()->count(), stepsBefore + 1)
        << "the window activated again as the box closed records no step of its own";

    // Later edits leave the answer alone.
    window->activateWindow(); // the inspector's editors open in the active window
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_FALSE(answering(QMessageBox::Yes, [&] { typeInInspector("Left", QStringLiteral("12")); }));
    EXPECT_EQ(variable()->Left(), 12000);
    EXPECT_EQ(report()->PassSetting(), psOnePass);
}

} // namespace
