// tests/editors/EditorInDesignerFixture.h — a designer window open on a report over the demo database's
// order listing whose detail band holds the components a test edits, and the ways a user opens their
// properties editors: "Properties" in the component's pop-up menu, or a double click on the component.
#pragma once
#include "Host/output/ImageDevice.h"
#include "Source/components/VandrelControls.h"
#include "tests/designer/DesignerWindowFixture.h"

#include <QImage>

namespace editortest {

using namespace designertest;

class EditorInDesignerTest : public DesignerWindowTest
{
protected:
    // Opens, in place of the fixture's empty listing, a module whose report (units: the report's Units
    // ordinal) prints the order listing with detailComponents (template text of "object ... end" blocks)
    // in its detail band and groupsText (template text of group objects) before its bands.
    void openDetail(const QString &detailComponents, int units = 1, const QString &groupsText = {})
    {
        openDetailOver(orderListingData(FDatabase), QStringLiteral("OrderPipeline"), detailComponents, units,
                       groupsText);
    }

    // As openDetail, with the module's data (template text of the database, tables and pipelines)
    // and the report's pipeline given.
    void openDetailOver(const QString &data, const QString &pipeline, const QString &detailComponents,
                        int units = 1, const QString &groupsText = {})
    {
        const QString module = QStringLiteral(R"(object Shop: TDataModule
%1  object Listing: TppReport
    DataPipeline = %2
    Units = %3
%4    object Detail: TppDetailBand
      Height = 12000
%5    end
  end
end
)")
                                   .arg(data, pipeline)
                                   .arg(units)
                                   .arg(groupsText, detailComponents);
        modulePath = path("edited.rtm");
        writeFile(modulePath, module.toUtf8());
        ASSERT_TRUE(window->OpenFile(modulePath));
    }

    // Right-clicks the component on the design surface and chooses "Properties" from its pop-up menu
    // with the keyboard, as a user does. The editor that opened, shown, or nullptr (a failure is
    // recorded) when the menu offered no "Properties" or another editor class opened.
    template<typename Editor> Editor *openProperties(TVandrelCustomComponent *edited)
    {
        EXPECT_NE(edited, nullptr);
        if (!edited)
            return nullptr;
        const QPoint at = surface()->Layout().ComponentRect(edited).center();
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
        QTest::mouseClick(surface(), Qt::LeftButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, surface()->mapToGlobal(at));
        QApplication::sendEvent(surface(), &event);
        EXPECT_TRUE(offered) << "no Properties in the pop-up menu of " << edited->Name().toStdString();
        return shownEditor<Editor>(edited);
    }

    // Double-clicks the component on the design surface: the other way a user opens its editor.
    template<typename Editor> Editor *openByDoubleClick(TVandrelCustomComponent *edited)
    {
        EXPECT_NE(edited, nullptr);
        if (!edited)
            return nullptr;
        const QPoint at = surface()->Layout().ComponentRect(edited).center();
        QTest::mouseDClick(surface(), Qt::LeftButton, {}, at);
        return shownEditor<Editor>(edited);
    }

    // Makes the designer the active window again, as a user does by clicking into it: that is when the
    // designer takes the editor's changes in as one step of its own.
    void backToDesigner()
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Saves the design through File > Save As under fileName, as a user does with a design opened from
    // a file of its own.
    void saveAs(const QString &fileName)
    {
        chooseFromMenuBar({QStringLiteral("&File"), QStringLiteral("Save &As...")}, [&] {
            whenDialogShows<QFileDialog>([&fileName](QFileDialog *dialog) {
                dialog->selectFile(fileName);
                static_cast<QDialog *>(dialog)->accept();
            });
        });
        EXPECT_EQ(window->Document()->FileName(), fileName);
    }

    // Saves the design (saveAs) and prints the saved module on its own to a PNG of its first page: the
    // page as pixels.
    QImage saveAndPrintFirstPage(const QString &fileName)
    {
        saveAs(fileName);
        const QString png = fileName + QStringLiteral(".png");
        const ProgramRun run = runVandrel({QStringLiteral("print"), fileName, QStringLiteral("--out"), png,
                                           QStringLiteral("--pages"), QStringLiteral("1")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QImage(TppImageDevice::PageFileName(png, 1));
    }

    // Saves the design (saveAs) and prints the saved module on its own, strictly, to a PDF: the text of
    // its pages.
    QStringList saveAndPrintPages(const QString &fileName)
    {
        saveAs(fileName);
        const QString pdf = fileName + QStringLiteral(".pdf");
        const ProgramRun run = runVandrel(
            {QStringLiteral("print"), fileName, QStringLiteral("--out"), pdf, QStringLiteral("--strict")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.exitCode == 0 ? pdfPages(pdf) : QStringList();
    }

    // The saved module's text.
    QString savedText() const { return QString::fromUtf8(fileBytes(modulePath)); }

private:
    template<typename Editor> Editor *shownEditor(TVandrelCustomComponent *edited)
    {
        auto *editor = qobject_cast<Editor *>(edited->GetPropertiesEditor());
        EXPECT_NE(editor, nullptr) << "no " << Editor::staticMetaObject.className() << " for "
                                   << edited->Name().toStdString();
        if (!editor)
            return nullptr;
        EXPECT_TRUE(editor->isVisible());
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        return editor;
    }
};

} // namespace editortest
