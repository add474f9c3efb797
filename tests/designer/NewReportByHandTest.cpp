// tests/designer/NewReportByHandTest.cpp — a newcomer's first report made in the designer alone, with
// synthesized mouse and keyboard from a designer started without a file: a connection to the demo
// database, its Customers table, a title, three fields with their captions, a group by city with a count
// and "Page N of M"; saved, then printed by the program on its own.
#include "Host/designer/ConnectionDialog.h"
#include "Host/designer/DataSetDialog.h"
#include "Host/designer/ReportTreeDock.h"
#include "Host/designer/ReportTreeModel.h"
#include "tests/designer/DesignerWindowFixture.h"
#include "tests/support/GroupedText.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/ProgramRun.h"

#include <QFileDialog>
#include <QTreeView>

using namespace ppReportEnums;
using namespace designertest;
using namespace testing_support;

namespace {

class NewReportByHandTest : public DesignerWindowTest
{
protected:
    void SetUp() override { startDesigner(); }

    // Clicks the report tree's row of the component at namePath (module first).
    void clickInReportTree(const QStringList &namePath)
    {
        auto *dock = window->findChild<TppReportTreeDock *>();
        ASSERT_NE(dock, nullptr);
        const QModelIndex index = dock->Model()->IndexOfNamePath(namePath);
        ASSERT_TRUE(index.isValid()) << namePath.join('/').toStdString();
        QTreeView *view = dock->View();
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    // Answers the next question box with button, keeping its text; it is looked for again until it
    // shows, since the edit that asks runs the event loop before it asks.
    static void whenAskedAnswer(QMessageBox::StandardButton button, QString &question, int triesLeft = 200)
    {
        QTimer::singleShot(10, [button, &question, triesLeft] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                if (triesLeft > 0)
                    whenAskedAnswer(button, question, triesLeft - 1);
                return;
            }
            question = box->text();
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
    }
};

} // namespace

TEST_F(NewReportByHandTest, CustomersByCityMadeWithMouseAndKeysAlonePrintsEachCityWithItsCount)
{
    // The data: a connection to the demo database file, and its Customers table.
    chooseFromMenuBar({QStringLiteral("&Data"), QStringLiteral("New &Connection…")}, [&] {
        whenDialogShows<TppConnectionDialog>([this](TppConnectionDialog *dialog) {
            typeAndLeave(control<QLineEdit>(dialog, "FileName"), FDatabase);
            clickOk(dialog);
        });
    });
    chooseFromMenuBar({QStringLiteral("&Data"), QStringLiteral("New &Table…")}, [&] {
        whenDialogShows<TppDataSetDialog>([](TppDataSetDialog *dialog) {
            auto *tables = control<QListWidget>(dialog, "Tables");
            const QList<QListWidgetItem *> customers
                = tables->findItems(QStringLiteral("Customers"), Qt::MatchExactly);
            ASSERT_EQ(customers.size(), 1);
            clickRow(tables, tables->row(customers.first()));
            clickOk(dialog);
        });
    });
    ASSERT_NE(report()->DataPipeline(), nullptr);
    ASSERT_EQ(report()->DataPipeline()->Name(), QStringLiteral("CustomersPipeline"));

    // The rows come sorted by city, which the groups need: the table's sort order in the inspector.
    clickInReportTree({QStringLiteral("Module1"), QStringLiteral("Customers")});
    typeInInspector("IndexFieldNames", QStringLiteral("City;Customer"));

    // A title band with the report's title.
    chooseFromMenuBar({QStringLiteral("&Report"), QStringLiteral("Add &Band"), QStringLiteral("&Title")});
    placeWithToolbar(QStringLiteral("TppLabel"), bandArea("Title").topLeft() + QPoint(10, 10));
    typeInInspector("Caption", QStringLiteral("Customers by City"));

    // Three fields dropped on the detail band bring their captions into the header.
    const QStringList fields {"Customer", "City", "Street"};
    for (qsizetype i = 0; i < fields.size(); ++i)
        dropField(QStringLiteral("CustomersPipeline"), fields.at(i),
                  bandArea("Detail").topLeft() + QPoint(10 + 220 * int(i), 4));
    EXPECT_EQ(report()->DetailBand()->Objects().size(), fields.size());
    EXPECT_EQ(report()->HeaderBand()->Objects().size(), fields.size());

    // A group by city, and in its footer a count of the city's customers after a caption.
    chooseFromMenuBar({QStringLiteral("&Report"), QStringLiteral("&Groups...")}, [&] {
        whenDialogShows<TppGroupsDialog>([](TppGroupsDialog *dialog) {
            QTest::mouseClick(control<QPushButton>(dialog, "AddButton"), Qt::LeftButton);
            auto *field = control<QComboBox>(dialog, "BreakFieldCombo");
            field->lineEdit()->selectAll();
            QTest::keyClicks(field->lineEdit(), QStringLiteral("City"));
            clickOk(dialog);
        });
    });
    ASSERT_EQ(report()->Groups().size(), 1);
    const QString footer = report()->Groups().first()->FooterBand()->Name();
    const QRect footerArea = bandArea(footer.toLatin1().constData());
    placeWithToolbar(QStringLiteral("TppLabel"), footerArea.topLeft() + QPoint(10, 4));
    typeInInspector("Caption", QStringLiteral("Count"));
    placeWithToolbar(QStringLiteral("TppDBCalc"), footerArea.topLeft() + QPoint(140, 4));
    chooseInInspector("DataPipeline", QStringLiteral("CustomersPipeline"));
    chooseInInspector("DataField", QStringLiteral("Customer"));
    chooseInInspector("CalcType", QStringLiteral("Count"));
    chooseInInspector("ResetGroup", report()->Groups().first()->Name());

    // "Page N of M" in the footer: the designer offers the second pass the page count needs.
    placeWithToolbar(QStringLiteral("TppSystemVariable"), bandArea("Footer").topLeft() + QPoint(400, 4));
    QString question;
    whenAskedAnswer(QMessageBox::Yes, question);
    chooseInInspector("VarType", QStringLiteral("Page N of M"));
    EXPECT_FALSE(question.isEmpty()) << "no offer of two passes";
    EXPECT_EQ(report()->PassSetting(), psTwoPass);

    // Saved through File > Save, then printed by the program on its own, strictly.
    const QStringList pages = saveAndPrintStrictly(path("customers.rtm"));
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages.first();
    EXPECT_TRUE(text.contains(QStringLiteral("Customers by City"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1"))) << text.toStdString();

    QMultiMap<QString, QString> customersOfCity;
    for (const auto &row : queryRows(FDatabase, QStringLiteral("SELECT City, Customer FROM Customers")))
        customersOfCity.insert(row.at(0).toString(), row.at(1).toString());
    // Each detail line names its customer; the count that ends a city's lines follows its last one.
    QMap<QString, QString> cityOfCustomer;
    for (auto entry = customersOfCity.cbegin(); entry != customersOfCity.cend(); ++entry)
        cityOfCustomer.insert(entry.value(), entry.key());
    QMap<QString, int> countOfCity;
    QString lastCity;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        for (auto customer = cityOfCustomer.cbegin(); customer != cityOfCustomer.cend(); ++customer) {
            if (line.startsWith(customer.key()))
                lastCity = customer.value();
        }
        if (line.startsWith(QStringLiteral("Count "))) {
            EXPECT_FALSE(countOfCity.contains(lastCity)) << "a second count for " << lastCity.toStdString();
            countOfCity.insert(lastCity, line.mid(6).trimmed().toInt());
        }
    }
    for (const QString &city : customersOfCity.uniqueKeys()) {
        EXPECT_EQ(countOfCity.value(city), customersOfCity.count(city)) << city.toStdString();
        for (const QString &customer : customersOfCity.values(city))
            EXPECT_TRUE(text.contains(customer)) << customer.toStdString();
    }
}
