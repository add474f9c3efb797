// Samples/qxaStdSamplesForm.cpp
#include "Samples/qxaStdSamplesForm.h"

#include "Samples/qxaNotes.h"
#include "ui_qxaStdSamplesForm.h"

// The base class reads "System Pipeline Info" before ui is made, so a database that cannot be read
// raises before any widget exists.
TqxaStdSamples::TqxaStdSamples(const QString &databasePath, QWidget *parent)
    : TqxaSampleForm(TqxaSampleKind::Standard, databasePath, QStringLiteral("System Pipeline Info"), parent),
      ui(std::make_unique<Ui::TqxaStdSamples>())
{
    ui->setupUi(this);
    // setupUi must run before this and the connects, because ui->Notes and both buttons exist only
    // once it has run.
    qxaShowNotes(ui->Notes,
                 {QStringLiteral("There are several report templates available in the "),
                  QStringLiteral("report designer. Use File | Open to load them."),
                  QStringLiteral("If the Vandrel Standard Controls toolbar isn't visible, "),
                  QStringLiteral("click on View | Toolbars | Vandrel. "),
                  QStringLiteral("You can create new "),
                  QStringLiteral("templates and store them in the database. ")});
    // SpeedButton1 opens the designer on the form's report, and BitBtn1 only hides the form.
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TqxaStdSamples::SpeedButton1Click);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TqxaStdSamples::BitBtn1Click);
}

// Defined here, where Ui::TqxaStdSamples is a complete type, so the unique_ptr can delete it.
TqxaStdSamples::~TqxaStdSamples() = default;
