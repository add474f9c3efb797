// tests/designer/DesignerWindowFixture.h — a designer window open on a module over the demo database,
// and the mouse and keyboard moves a user makes in it: toolbar buttons, clicks and drags on the surface,
// the inspector's rows, fields dropped from the data tree.
#pragma once
#include "Host/data/DataPipeline.h"
#include "Host/data/SqlDataSet.h"
#include "Host/designer/DataTree.h"
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignSurface.h"
#include "Host/designer/DesignerWindow.h"
#include "Host/designer/GroupsDialog.h"
#include "Host/designer/ObjectInspector.h"
#include "Host/designer/PageSetupDialog.h"
#include "Host/designer/TemplateTableDialog.h"
#include "Host/model/Packages.h"
#include "Host/output/PdfDevice.h"
#include "Host/preview/PreviewPages.h"
#include "Host/preview/PreviewWindow.h"
#include "Host/report/Band.h"
#include "Host/report/Group.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"
#include "tests/designer/InspectorTestSupport.h"
#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace designertest {

using namespace testing_support;

// Module text of the connection to database, named Database.
inline QString databaseData(const QString &database)
{
    return QStringLiteral(R"(  object Database: TSqlDatabase
    DatabaseName = '%1'
  end
)")
        .arg(database);
}

// Module text of a table component reading tableName of Database, with its data source and pipeline.
inline QString tableData(const QString &table, const QString &tableName, const QString &source,
                         const QString &pipeline)
{
    return QStringLiteral(R"(  object %1: TSqlTable
    Database = Database
    TableName = '%2'
  end
  object %3: TDataSource
    DataSet = %1
  end
  object %4: TppDBPipeline
    DataSource = %3
  end
)")
        .arg(table, tableName, source, pipeline);
}

// The data of a module over the demo database's order listing, as its first objects: the database, the
// OrderListing table and the pipeline OrderPipeline over it.
inline QString orderListingData(const QString &database)
{
    return databaseData(database)
        + tableData(QStringLiteral("Orders"), QStringLiteral("OrderListing"), QStringLiteral("OrderSource"),
                    QStringLiteral("OrderPipeline"));
}

// A module over the demo database's order listing: header, detail and footer, nothing placed yet.
inline QString moduleText(const QString &database)
{
    return QStringLiteral(R"(object Shop: TDataModule
%1  object Listing: TppReport
    DataPipeline = OrderPipeline
    Units = 1
    object Header: TppHeaderBand
      Height = 10000
    end
    object Detail: TppDetailBand
      Height = 8000
    end
    object Footer: TppFooterBand
      Height = 8000
    end
  end
end
)")
        .arg(orderListingData(database));
}

inline void clickOk(QDialog *dialog)
{
    QTest::mouseClick(control<QDialogButtonBox>(dialog, "Buttons")->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
}

class DesignerWindowTest : public DemoDatabaseTest
{
protected:
    void SetUp() override
    {
        startDesigner();
        modulePath = path("shop.rtm");
        writeFile(modulePath, moduleText(FDatabase).toUtf8());
        ASSERT_TRUE(window->OpenFile(modulePath));
    }

    // A designer window as the program starts it with no file, shown and active, with settings (recent
    // files, the last template table) of the test's own: suites run side by side.
    void startDesigner()
    {
        DemoDatabaseTest::SetUp();
        QCoreApplication::setOrganizationName(QStringLiteral("VandrelTests"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path("settings"));
        window = std::make_unique<TppDesignerWindow>();
        window->show();
        // Shortcuts reach only the active window (on a real X server too).
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    TppDesignSurface *surface() const { return window->Surface(); }
    TppReport *report() const { return window->Document()->Report(); }

    QRect bandArea(const char *bandName) const
    {
        for (const TppDesignLayout::BandArea &band : surface()->Layout().Bands()) {
            if (band.band->Name() == QLatin1String(bandName))
                return band.area;
        }
        ADD_FAILURE() << "no band " << bandName;
        return {};
    }

    template<typename T> T *component(const char *name) const
    {
        return qobject_cast<T *>(
            report()->FindComponent(QStringLiteral("Detail"))->FindComponent(QLatin1String(name)));
    }

    // Loads the component set as the program does, with its buttons on the toolbars; the scope guard
    // lets go of the set's components (closing the design and its editors) before the package ends.
    [[nodiscard]] auto loadComponentSet()
    {
        ppLoadPackage(QStringLiteral(VANDREL_PACKAGE));
        window->RefreshComponentToolbars();
        return qScopeGuard([this] {
            window->Document()->New();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ppUnloadPackage(QStringLiteral(VANDREL_PACKAGE));
        });
    }

    // Presses the toolbar button that places className, then clicks at point on the surface.
    void placeWithToolbar(const QString &className, const QPoint &point)
    {
        chooseTool(className);
        QTest::mouseClick(surface(), Qt::LeftButton, {}, point);
    }

    void chooseTool(const QString &className)
    {
        QAction *action = window->PlacingAction(className);
        ASSERT_NE(action, nullptr) << className.toStdString();
        QWidget *button = nullptr;
        for (QToolBar *toolbar : window->findChildren<QToolBar *>()) {
            if ((button = toolbar->widgetForAction(action)))
                break;
        }
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(surface()->PlacingClass()->className(), className.toLatin1());
    }

    void drag(const QPoint &from, const QPoint &to, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(surface(), Qt::LeftButton, modifiers, from);
        QTest::mouseMove(surface(), from + (to - from) / 2);
        QTest::mouseMove(surface(), to);
        QTest::mouseRelease(surface(), Qt::LeftButton, modifiers, to);
    }

    QRect onSurface(TppComponent *component) const { return surface()->Layout().ComponentRect(component); }

    // The value cell of a top-level row of the inspector, clicked open: the editor that opens.
    QWidget *openInInspector(const char *property)
    {
        QTreeWidget *tree = window->Inspector()->PropertyTree();
        QTreeWidgetItem *row = designertest::findRow(tree, {QLatin1String(property)});
        EXPECT_NE(row, nullptr) << property;
        if (!row)
            return nullptr;
        designertest::clickCell(tree, row, 1);
        return QApplication::focusWidget();
    }

    void typeInInspector(const char *property, const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(openInInspector(property));
        ASSERT_NE(edit, nullptr) << property;
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }

    void chooseInInspector(const char *property, const QString &choice)
    {
        auto *combo = qobject_cast<QComboBox *>(openInInspector(property));
        ASSERT_NE(combo, nullptr) << property;
        const int target = combo->findText(choice);
        ASSERT_GE(target, 0) << choice.toStdString();
        while (combo->currentIndex() != target)
            QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(combo, Qt::Key_Return);
        QApplication::processEvents();
    }

    // What a drag from the data tree delivers: enter, move and drop over point on the surface.
    void dropField(const QString &pipeline, const QString &field, const QPoint &point)
    {
        const std::unique_ptr<QMimeData> mime(ppDataFieldMime(pipeline, field));
        QDragEnterEvent enter(point, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(surface(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(point, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(surface(), &move);
        ASSERT_TRUE(move.isAccepted()) << "a band takes a field";
        QDropEvent drop(QPointF(point), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(surface(), &drop);
        ASSERT_TRUE(drop.isAccepted());
    }

    // Clicks through the menu bar as a user does: the menu's title, then each entry of path in turn (a
    // submenu opens on its click), the last one's command running. Captions as the menus show them,
    // with their ampersands.
    // A dialog the command opens is driven by beforeChoosing, which schedules its driving (whenDialogShows)
    // as the last entry is clicked: menus opening run the event loop first.
    void chooseFromMenuBar(const QStringList &path, const std::function<void()> &beforeChoosing = {})
    {
        ASSERT_GE(path.size(), 2);
        QMenuBar *bar = window->menuBar();
        QMenu *menu = nullptr;
        for (QAction *action : bar->actions()) {
            if (action->text() == path.first())
                menu = action->menu();
        }
        ASSERT_NE(menu, nullptr) << path.first().toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        for (qsizetype i = 1; i < path.size(); ++i) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << path.at(i - 1).toStdString();
            QAction *entry = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->text() == path.at(i))
                    entry = action;
            }
            ASSERT_NE(entry, nullptr) << path.at(i).toStdString();
            ASSERT_TRUE(entry->isEnabled()) << path.at(i).toStdString();
            QTest::mouseMove(menu, menu->actionGeometry(entry).center());
            if (i == path.size() - 1 && beforeChoosing)
                beforeChoosing();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            if (entry->menu())
                menu = entry->menu();
        }
        QApplication::processEvents();
        // The offscreen platform gives no window its activation back when a dialog closes (a window
        // manager does), and the inspector's editors take the keyboard only in the active window.
        if (beforeChoosing) {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
    }

    // The entries of a menu bar menu's submenu as it shows them, enabled or not: opened and closed again.
    QMap<QString, bool> submenuEntries(const QString &menuTitle, const QString &submenuTitle)
    {
        QMap<QString, bool> entries;
        QMenu *submenu = nullptr;
        for (QAction *action : window->menuBar()->actions()) {
            if (action->text() != menuTitle)
                continue;
            for (QAction *entry : action->menu()->actions()) {
                if (entry->text() == submenuTitle)
                    submenu = entry->menu();
            }
        }
        EXPECT_NE(submenu, nullptr) << submenuTitle.toStdString();
        if (!submenu)
            return entries;
        submenu->popup(window->mapToGlobal(QPoint(40, 40)));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(submenu));
        for (QAction *entry : submenu->actions())
            entries.insert(entry->text(), entry->isEnabled());
        submenu->hide();
        return entries;
    }

    // Saves the design through File > Save as a user does the first time, the save dialog given
    // fileName; then the program prints the saved module on its own, strictly. The text of its pages.
    QStringList saveAndPrintStrictly(const QString &fileName)
    {
        chooseFromMenuBar({QStringLiteral("&File"), QStringLiteral("&Save")}, [&] {
            whenDialogShows<QFileDialog>([&fileName](QFileDialog *dialog) {
                // The file dialog is Qt's own; the name goes in as typing it would.
                dialog->selectFile(fileName);
                static_cast<QDialog *>(dialog)->accept();
            });
        });
        EXPECT_EQ(window->Document()->FileName(), fileName);
        EXPECT_FALSE(window->Document()->IsModified());
        const QString pdf = fileName + QStringLiteral(".pdf");
        const ProgramRun run = runVandrel(
            {QStringLiteral("print"), fileName, QStringLiteral("--out"), pdf, QStringLiteral("--strict")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.exitCode == 0 ? pdfPages(pdf) : QStringList();
    }

    QString modulePath;
    std::unique_ptr<TppDesignerWindow> window;
};

inline int gridOf(int mmThou)
{
    return mmThou % 2000;
}

} // namespace designertest
