// Samples/qxaMainForm.cpp
#include "Samples/qxaMainForm.h"

#include "ui_qxaMainForm.h"

#include "Host/core/Exception.h"
#include "Host/data/SqlDataSet.h"
#include "Samples/qxaCalSamplesForm.h"
#include "Samples/qxaHyperlinkHover.h"
#include "Samples/qxaNotes.h"
#include "Samples/qxaSamplesDatabaseFile.h"
#include "Samples/qxaStdSamplesForm.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QMouseEvent>
#include <QUrl>
#include <QUrlQuery>

// The default hands the address to the desktop's handler. Because it is a replaceable static,
// tests can swap it out, and the returned bool is ignored by both click handlers.
std::function<bool(const QUrl &)> TqxaMain::OpenUrl
    = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

std::function<void(QWidget *, const QString &)> TqxaMain::ShowError = TqxaMain::ShowErrorInMessageBox;

void TqxaMain::ShowErrorInMessageBox(QWidget *parent, const QString &message)
{
    // parent is dereferenced for its window title, so it must not be null; FormCreate passes the
    // main form itself.
    QMessageBox::critical(parent, parent->windowTitle(), message);
}

// FHover has this form as its Qt parent, so it is deleted with the form and needs no delete of its
// own.
TqxaMain::TqxaMain(const QString &programFolder, const QString &userDataFolder, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TqxaMain>()), FHover(new TqxaHyperlinkHover(this))
{
    ui->setupUi(this);
    const QStringList notes = {
        QStringLiteral("Vandrel adds components to the report designer."),
        QString(),
        QStringLiteral("Its texts take merge fields: {Pipeline.Field:format} brings in a field "
                       "of any pipeline the report can see, formatted as you say, even amounts "
                       "in words for cheques."),
        QStringLiteral("Every component can shift relative to the others as they stretch."),
        QStringLiteral("The calendar components print 7-day by 6-week month calendars, each "
                       "day of the week with its own fonts, pens and colours, from the calendar "
                       "data set or the calendar pipeline."),
        QString(),
        QStringLiteral("Questions and suggestions are welcome at the web site and by e-mail below."),
    };
    qxaShowNotes(ui->Notes, notes);
    connect(ui->btnStdSamples, &QPushButton::clicked, this, &TqxaMain::btnStdSamplesClick);
    connect(ui->btnCalSamples, &QPushButton::clicked, this, &TqxaMain::btnCalSamplesClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TqxaMain::btnCloseClick);
    // FormCreate runs after setupUi because it uses the labels and buttons that setupUi creates.
    FormCreate(programFolder, userDataFolder);
}

TqxaMain::~TqxaMain()
{
    // These are QPointers, so after btnCloseClick, or after a failed FormCreate that never created
    // the forms, they are null, and deleting null does nothing.
    delete FStdSamples;
    delete FCalSamples;
}

TqxaStdSamples *TqxaMain::StdSamples() const
{
    return FStdSamples;
}

TqxaCalSamples *TqxaMain::CalSamples() const
{
    return FCalSamples;
}

void TqxaMain::FormCreate(const QString &programFolder, const QString &userDataFolder)
{
    // Each label gets two filters: the hover object changes its look, and this form turns a
    // left-button release into a click.
    for (QLabel *label : {ui->lbWeb, ui->lbEMail}) {
        FHover->Watch(label);
        label->installEventFilter(this); // the click
    }
    // The buttons stay disabled until both forms exist, so a click never reaches a null form
    // pointer.
    ui->btnStdSamples->setEnabled(false);
    ui->btnCalSamples->setEnabled(false);
    try {
        dbBeforeConnect(programFolder, userDataFolder);
        db->Open();
        // Both sample forms exist from the start, hidden until their buttons show them.
        FCalSamples = new TqxaCalSamples(FDatabasePath, this);
        FStdSamples = new TqxaStdSamples(FDatabasePath, this);
    } catch (const Exception &error) {
        // Clearing the path makes DatabasePath() return empty, which the header gives as the sign
        // that opening failed. The early return also leaves both buttons disabled.
        FDatabasePath.clear();
        ShowError(this, error.Message());
        return;
    }
    ui->btnStdSamples->setEnabled(true);
    ui->btnCalSamples->setEnabled(true);
}

void TqxaMain::dbBeforeConnect(const QString &programFolder, const QString &userDataFolder)
{
    // The database goes with the program: a copy moved to another folder finds its own.
    FDatabasePath = qxaSamplesDatabasePath(programFolder, userDataFolder);
    db = std::make_unique<TSqlDatabase>();
    db->SetName(QStringLiteral("db"));
    db->SetDatabaseName(FDatabasePath);
}

void TqxaMain::btnStdSamplesClick()
{
    FStdSamples->show();
    FStdSamples->raise();
    FStdSamples->activateWindow();
}

void TqxaMain::btnCalSamplesClick()
{
    FCalSamples->show();
    FCalSamples->raise();
    FCalSamples->activateWindow();
}

void TqxaMain::lbWebClick()
{
    // The static character array is wrapped as Latin-1 text before being turned into a URL.
    OpenUrl(QUrl(QLatin1String(WebAddress)));
}

void TqxaMain::lbEMailClick()
{
    // The result has the form mailto:address?subject=…, with QUrlQuery adding MailSubject as the
    // subject item.
    QUrl mail(QStringLiteral("mailto:") + QLatin1String(SupportAddress));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QLatin1String(MailSubject));
    mail.setQuery(query);
    OpenUrl(mail);
}

void TqxaMain::btnCloseClick()
{
    // Both filters are removed first, so no hover or click handling reaches the labels while the
    // form closes.
    for (QLabel *label : {ui->lbWeb, ui->lbEMail}) {
        FHover->Release(label);
        label->removeEventFilter(this);
    }
    // Deleting through the QPointers sets them to null, so the destructor's later deletes do
    // nothing.
    delete FStdSamples;
    delete FCalSamples;
    // db is null if dbBeforeConnect threw before creating it.
    if (db)
        db->Close();
    close();
}

bool TqxaMain::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release counts as a click; a MouseButtonRelease event is always a
    // QMouseEvent, which the cast relies on.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == ui->lbWeb)
            lbWebClick();
        else if (watched == ui->lbEMail)
            lbEMailClick();
    }
    // The base result lets the release event go on to the label.
    return QWidget::eventFilter(watched, event);
}
