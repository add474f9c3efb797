// Host/designer/EventGuard.h
#pragma once
#include <QApplication>
#include <QString>

// The application of the programs that show the designer. An error that escapes an event handler of any
// window (a key press, a menu command, a component's own pop-up menu) would otherwise end the program
// and lose the design; here it is caught where Qt hands the event over, every open design is put back
// as its last recorded step left it, and the message is shown once the event has unwound.
//
// Changes made through TppDesignDocument::Change never reach this net (Change restores and the window
// shows the message); it is for what escapes everything else. A program that brings its own
// QApplication does not get the net.
class TppGuardedApplication : public QApplication
{
    Q_OBJECT

public:
    TppGuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// What the guarded application does with an error that escaped an event: every live design restores
// the text of its last recorded step (dropping whatever an unfinished handler had half done), then the
// message shows in a box of its own once control is back in the event loop, one box at a time. A failure
// during the recovery itself is not recovered from again.
void ppRecoverFromEventFailure(const QString &message);
