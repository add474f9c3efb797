// tests/editors/TextPropertiesDesignerTest.cpp — the text editor opened the way a user opens it: the
// text's pop-up menu in the designer, "Properties"; the editor then edits the designer's own text.
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignSurface.h"
#include "Host/designer/DesignerWindow.h"
#include "Host/report/Report.h"
#include "Source/components/VandrelControls.h"
#include "Source/editors/VandrelTextPropertiesForm.h"
#include "tests/support/GuiTestApplication.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const char *const moduleText = R"(object Shop: TDataModule
  object Letter: TppReport
    Units = 1
    object Detail: TppDetailBand
      Height = 20000
      object Greeting: TQxText
        Left = 5000
        Top = 2000
        Width = 60000
        Height = 6000
        Caption = 'Hello'
      end
    end
  end
end
)";

} // namespace

TEST(TextPropertiesInTheDesigner, PropertiesInTheTextsMenuOpensTheEditorAboveTheDesigner)
{
    ensureGuiTestApplication();
    QTemporaryDir dir;
    const QString modulePath = dir.filePath(QStringLiteral("letter.rtm"));
    {
        QFile module(modulePath);
        ASSERT_TRUE(module.open(QIODevice::WriteOnly));
        module.write(moduleText);
    }
    auto window = std::make_unique<TppDesignerWindow>();
    // A template that does not open is reported in a message box: take its text as the failure.
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << box->text().toStdString();
            box->reject();
        }
    });
    ASSERT_TRUE(window->OpenFile(modulePath));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    auto *text = qobject_cast<TQxText *>(window->Document()
                                             ->Report()
                                             ->FindComponent(QStringLiteral("Detail"))
                                             ->FindComponent(QStringLiteral("Greeting")));
    ASSERT_NE(text, nullptr);
    TppDesignSurface *surface = window->Surface();
    const QPoint at = surface->Layout().ComponentRect(text).center();

    // The menu runs its own loop: choose "Properties" in it by keyboard, as a user would, once it shows.
    bool offered = false;
    QTimer chooser;
    chooser.setInterval(20);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        chooser.stop();
        for (QAction *action : menu->actions()) {
            if (action->text() == QLatin1String("Properties")) {
                menu->setActiveAction(action);
                offered = true;
            }
        }
        if (offered)
            QTest::keyClick(menu, Qt::Key_Return);
        else
            menu->close();
    });
    chooser.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, surface->mapToGlobal(at));
    QApplication::sendEvent(surface, &event);
    ASSERT_TRUE(offered);

    QPointer<TVandrelTextProperties> editor
        = qobject_cast<TVandrelTextProperties *>(text->GetPropertiesEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->isModal());
    EXPECT_TRUE(editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->isVisible()); // the designer stays open and usable beside it

    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    auto *theText = editor->findChild<QPlainTextEdit *>(QStringLiteral("theText"));
    ASSERT_NE(theText, nullptr);
    theText->moveCursor(QTextCursor::End);
    QTest::keyClicks(theText, QStringLiteral(", world"));
    EXPECT_EQ(text->Caption(), QStringLiteral("Hello, world"));

    // Closing the designer's report frees the editor with its text.
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
}
