// docs/examples/PrintModelOrders.cpp
//
// Prints a report from data an application already holds in a Qt model: the rows of a
// QStandardItemModel, offered to templates as the pipeline "Orders" of one of the application's data
// modules. The template (docs/examples/model-orders.rtm) names that pipeline and nothing else of the
// application.
//
//   print-model-orders TEMPLATE OUT.pdf
#include "Host/core/Exception.h"
#include "Host/data/DataModule.h"
#include "Host/data/ItemModelPipeline.h"
#include "Host/model/Packages.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/HostUnits.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"

#include <QDate>
#include <QGuiApplication>
#include <QStandardItemModel>

#include <cstdio>
#include <memory>

// The application's orders, as a table view would show them: the headers become the field names, the
// values' types the field types.
std::unique_ptr<QStandardItemModel> ordersModel()
{
    auto model = std::make_unique<QStandardItemModel>();
    model->setHorizontalHeaderLabels({"Customer", "OrderDate", "Amount"});
    const struct
    {
        const char *customer;
        QDate orderDate;
        double amount;
    } orders[] = {
        {"Ann Archer", QDate(2026, 3, 1), 1250.00},
        {"Bob Baker", QDate(2026, 3, 4), 89.90},
        {"Cy Carter", QDate(2026, 3, 9), 420.50},
    };
    for (const auto &order : orders) {
        QList<QStandardItem *> row;
        for (const QVariant &value : {QVariant(QString::fromUtf8(order.customer)), QVariant(order.orderDate),
                                      QVariant(order.amount)}) {
            auto *item = new QStandardItem;
            item->setData(value, Qt::DisplayRole);
            row.append(item);
        }
        model->appendRow(row);
    }
    return model;
}

// Offers the model to templates and prints the template's report to pdfPath.
void printModelOrders(const QString &templatePath, const QString &pdfPath)
{
    const std::unique_ptr<QStandardItemModel> model = ordersModel();

    // A template finds a pipeline it does not hold itself among the application's data modules.
    TDataModule data;
    data.SetName(QStringLiteral("AppData"));
    auto *orders = new TppItemModelPipeline(&data);
    orders->SetName(QStringLiteral("Orders"));
    orders->SetModel(model.get());

    std::unique_ptr<TComponent> report(ppLoadComponentFromFile(templatePath));
    TppPdfDevice pdf;
    pdf.SetFileName(pdfPath);
    qobject_cast<TppReport *>(report.get())->Print(&pdf);
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: print-model-orders TEMPLATE OUT.pdf\n");
        return 2;
    }
    QGuiApplication application(argc, argv); // devices draw text with the platform's fonts
    ppHostStartUnits(); // the host's classes, before any template is read
    ppLoadPackagesFrom(ppPackageFolders()); // the component set: TQxText ...
    int exitCode = 0;
    try {
        printModelOrders(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const Exception &error) {
        std::fprintf(stderr, "ERROR: %s\n", qPrintable(error.Message()));
        exitCode = 1;
    }
    ppUnloadPackages(); // after the report, whose objects are the packages' classes, is freed
    ppHostEndUnits();
    return exitCode;
}
