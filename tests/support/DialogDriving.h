// tests/support/DialogDriving.h — answering the modal dialogs an action opens: any dialog by its class,
// and the print dialog sending the job to a PDF file.
#pragma once
#include "tests/support/WidgetDriving.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace testing_support {

// Runs drive on the modal dialog the next action opens, once it shows.
template<typename Dialog> void whenDialogShows(const std::function<void(Dialog *)> &drive)
{
    QTimer::singleShot(0, [drive] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no " << Dialog::staticMetaObject.className() << " showing";
        drive(dialog);
    });
}

// Drives the print dialog the next action opens: the dialog's own printer for files (whatever printers
// the machine has) writing pdf, then key (Return prints, Escape cancels).
inline void whenPrintDialogShows(const QString &pdf, Qt::Key key)
{
    whenDialogShows<QPrintDialog>([pdf, key](QPrintDialog *dialog) {
        auto *printers = control<QComboBox>(dialog, "printers");
        auto *fileName = control<QLineEdit>(dialog, "filename");
        ASSERT_TRUE(printers && fileName);
        const int toFile = printers->findText(QStringLiteral("Print to File (PDF)"));
        ASSERT_GE(toFile, 0);
        printers->setCurrentIndex(toFile);
        fileName->setText(pdf);
        QTest::keyClick(fileName, key);
    });
}

} // namespace testing_support
