// tests/preview/PreviewCancelTest.cpp — a preview cancelled before its first page offers nothing to print
// or export, and offers it again once a run has pages.
#include "Host/data/JITPipeline.h"
#include "Host/preview/PreviewPageView.h"
#include "Host/preview/PreviewWindow.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "tests/support/GuiTestApplication.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace ppReportEnums;

namespace {

// Lengths here are in thousandths of a millimetre, so 6 * mm is 6000, which is 6 mm to SetHeight
// and SetBoundsMMThou.
constexpr int mm = 1000;

// Enough records, in two passes, that the first pass (counting the pages) can be cancelled by a click.
struct TwoPassListing
{
    // The owner is declared first, so it is constructed before the two members below take its
    // address.
    TComponent owner;
    TppJITPipeline *pipeline = new TppJITPipeline(&owner);
    TppReport *report = new TppReport(&owner);

    TwoPassListing()
    {
        pipeline->SetName(QStringLiteral("Records"));
        pipeline->DefineField(QStringLiteral("Name"), dtString, 40);
        // With a 6 mm row, 3000 records need about 18 metres of detail, far more than one page, so
        // the counting pass reports progress several times.
        pipeline->SetRecordCount(3000);
        // Every field gives the record's number; the field name is ignored.
        pipeline->OnGetFieldValue = [](const QString &, int record) { return Variant(record); };
        report->SetDataPipeline(pipeline);
        // The test needs two passes: the first pass only counts pages, so a cancel during it
        // leaves no page at all.
        report->SetPassSetting(psTwoPass);
        auto *detail = new TppDetailBand(report);
        detail->SetHeight(6 * mm);
        auto *name = new TppDBText(detail);
        name->SetBoundsMMThou(10 * mm, 0, 60 * mm, 5 * mm);
        name->SetDataPipeline(pipeline);
        name->SetDataField(QStringLiteral("Name"));
    }
};

// A missing action fails its expectation but is left out of the list, so the loops over the rest
// still run.
QList<QAction *> outputActions(const TppPreviewWindow &window)
{
    QList<QAction *> actions;
    for (const char *name : {"actionPrint", "actionExportPdf", "actionExportPng"}) {
        auto *action = window.findChild<QAction *>(QLatin1String(name));
        EXPECT_NE(action, nullptr) << name;
        if (action)
            actions.append(action);
    }
    return actions;
}

TEST(PreviewCancel, CancelledBeforeTheFirstPageOffersNothingToPrintOrExport)
{
    ensureGuiTestApplication();
    TwoPassListing listing;
    TppPreviewWindow window(listing.report);
    window.resize(700, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *cancel = window.findChild<QPushButton *>(QStringLiteral("cancelButton"));
    ASSERT_NE(cancel, nullptr);

    // The click is made from inside the Progress handler, while GeneratePages is still running.
    // Two counted pages means the run is cancelled before any page has been laid out.
    const auto counting = QObject::connect(window.Pages(), &TppPreviewPages::Progress, &window,
                                           [&](int pagesDone, int, bool isCounting) {
                                               if (isCounting && pagesDone == 2)
                                                   QTest::mouseClick(cancel, Qt::LeftButton);
                                           });
    ASSERT_EQ(window.GeneratePages(), TppPreviewPages::Cancelled);
    // The connection is dropped so that the second run is not cancelled again at the same point.
    QObject::disconnect(counting);
    ASSERT_EQ(window.Pages()->PageCount(), 0);
    // With no pages, the view shows a message in place of a page.
    EXPECT_EQ(window.PageView()->Message(), QStringLiteral("No pages"));
    for (QAction *action : outputActions(window))
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();

    // A run that has pages offers them again.
    ASSERT_EQ(window.GeneratePages(), TppPreviewPages::Finished);
    // The same three actions are enabled again, so their state follows the latest run rather than
    // staying off after a cancel.
    for (QAction *action : outputActions(window))
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
}

} // namespace
