// tests/designer/InspectorTestSupport.h — a data module with a report and two pipelines for the
// designer's widgets to show, and the mouse and keyboard moves that reach a row of a tree.
#pragma once
#include "Host/data/DataModule.h"
#include "Host/data/JITPipeline.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace designertest {

// ListingModule: pipelines Customers (Name, Balance) and Orders (OrderNo), a report Listing in
// millimetres whose detail band holds a label Title, a data text CustomerName and a memo Notes.
struct ListingModule
{
    ListingModule()
    {
        module->SetName(QStringLiteral("ListingModule"));
        customers->SetName(QStringLiteral("Customers"));
        customers->DefineField(QStringLiteral("Name"), dtString, 30);
        customers->DefineField(QStringLiteral("Balance"), dtCurrency);
        orders->SetName(QStringLiteral("Orders"));
        orders->DefineField(QStringLiteral("OrderNo"), dtInteger);
        report->SetName(QStringLiteral("Listing"));
        report->SetUnits(ppUnitEnums::utMillimeters);
        report->SetDataPipeline(customers);
        band->SetName(QStringLiteral("DetailBand"));
        label->SetName(QStringLiteral("Title"));
        label->SetCaption(QStringLiteral("Customers"));
        label->SetBoundsMMThou(10000, 2000, 40000, 5000);
        dbText->SetName(QStringLiteral("CustomerName"));
        dbText->SetDataPipeline(customers);
        dbText->SetDataField(QStringLiteral("Name"));
        memo->SetName(QStringLiteral("Notes"));
    }

    std::unique_ptr<TDataModule> module = std::make_unique<TDataModule>();
    TppJITPipeline *customers = new TppJITPipeline(module.get());
    TppJITPipeline *orders = new TppJITPipeline(module.get());
    TppReport *report = new TppReport(module.get());
    TppDetailBand *band = new TppDetailBand(report);
    TppLabel *label = new TppLabel(band);
    TppDBText *dbText = new TppDBText(band);
    TppMemo *memo = new TppMemo(band);
};

// The item whose column 0 texts along the tree are path ("Font", "Size"), its parents expanded;
// nullptr when there is none.
inline QTreeWidgetItem *findRow(QTreeWidget *tree, const QStringList &path)
{
    QTreeWidgetItem *parent = tree->invisibleRootItem();
    QTreeWidgetItem *found = nullptr;
    for (const QString &name : path) {
        found = nullptr;
        for (int i = 0; i < parent->childCount() && !found; ++i) {
            if (parent->child(i)->text(0) == name)
                found = parent->child(i);
        }
        if (!found)
            return nullptr;
        parent = found;
    }
    return found;
}

// The centre of an item's cell in column, scrolled into view, in viewport coordinates.
inline QPoint cellCentre(QTreeWidget *tree, QTreeWidgetItem *item, int column)
{
    tree->scrollToItem(item);
    const QRect row = tree->visualItemRect(item);
    const int left = tree->header()->sectionViewportPosition(column);
    return QPoint(left + tree->header()->sectionSize(column) / 2, row.center().y());
}

inline void clickCell(QTreeWidget *tree, QTreeWidgetItem *item, int column)
{
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cellCentre(tree, item, column));
}

} // namespace designertest
