// Host/designer/EventGuard.cpp
#include "Host/designer/EventGuard.h"

#include "Host/core/Exception.h"
#include "Host/designer/DesignDocument.h"

#include <QMessageBox>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStringList>
#include <QTimer>

#include <exception>

namespace {

bool recovering = false;

// Messages waiting for the box in front of them to be closed: a burst of failures (every paint of a
// damaged component) must not bury the window under boxes.
QStringList &pendingMessages()
{
    static QStringList messages;
    return messages;
}

QPointer<QMessageBox> &shownBox()
{
    static QPointer<QMessageBox> box;
    return box;
}

void showNextMessage()
{
    if (shownBox() || pendingMessages().isEmpty())
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, QObject::tr("Error"), pendingMessages().takeFirst(),
                                QMessageBox::Ok, QApplication::activeWindow());
    box->setObjectName(QStringLiteral("eventFailure"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The next one shows once this box is gone, not merely closed (it is deleted a moment later).
    QObject::connect(box, &QObject::destroyed, [] { QTimer::singleShot(0, showNextMessage); });
    shownBox() = box;
    box->open();
}

void queueMessage(const QString &message)
{
    const QString shown = shownBox() ? shownBox()->text() : QString();
    if (message == shown || pendingMessages().contains(message))
        return; // the same failure again says nothing new
    pendingMessages().append(message);
    QTimer::singleShot(0, showNextMessage);
}

} // namespace

TppGuardedApplication::TppGuardedApplication(int &argc, char **argv) : QApplication(argc, argv) { }

bool TppGuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception &error) {
        ppRecoverFromEventFailure(error.Message());
    } catch (const std::exception &error) {
        ppRecoverFromEventFailure(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ppRecoverFromEventFailure(QObject::tr("An unknown error stopped the last action"));
    }
    return false;
}

void ppRecoverFromEventFailure(const QString &message)
{
    if (recovering)
        return;
    const QScopedValueRollback<bool> guard(recovering, true);
    try {
        for (TppDesignDocument *document : TppDesignDocument::LiveDocuments())
            document->RestoreLastRecordedText();
        queueMessage(QObject::tr("The last action failed and was undone:\n%1").arg(message));
    } catch (...) {
        // Nothing more can be done for a design that cannot be rebuilt from its own last text; the
        // program stays up so the user can still save elsewhere or close.
        queueMessage(
            QObject::tr("The last action failed and the design could not be restored:\n%1").arg(message));
    }
}
