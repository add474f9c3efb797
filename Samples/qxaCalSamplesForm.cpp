// Samples/qxaCalSamplesForm.cpp
#include "Samples/qxaCalSamplesForm.h"

#include "Samples/qxaNotes.h"
#include "ui_qxaCalSamplesForm.h"

// The base is given the calendar kind, the database path and the name of the template that the
// form's report starts from.
TqxaCalSamples::TqxaCalSamples(const QString &databasePath, QWidget *parent)
    : TqxaSampleForm(TqxaSampleKind::Calendars, databasePath, QStringLiteral("Calendar 8 1/2 x 14"), parent),
      ui(std::make_unique<Ui::TqxaCalSamples>())
{
    // setupUi has to come first, because ui->Notes and both buttons exist only after it.
    ui->setupUi(this);
    // qxaShowNotes puts each string on its own centred line, so each sentence here is split across
    // several lines.
    qxaShowNotes(ui->Notes,
                 {QStringLiteral("There are several calendar report templates available in the "),
                  QStringLiteral("report designer. Use File | Open to load them."),
                  QStringLiteral("If the Vandrel Calendar Controls toolbar isn't visible, "),
                  QStringLiteral("click on View | Toolbars | VandrelCalendar. "),
                  QStringLiteral("The data sets will print 2 pages, "),
                  QStringLiteral("November & December 2000. "), QStringLiteral("You can create new "),
                  QStringLiteral("templates and store them in the database. ")});
    // The design button opens the base's designer and BitBtn1 closes the form, each through a
    // one-line private handler.
    connect(ui->btnDesign, &QToolButton::clicked, this, &TqxaCalSamples::btnDesignClick);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TqxaCalSamples::BitBtn1Click);
}

TqxaCalSamples::~TqxaCalSamples() = default;
