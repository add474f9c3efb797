// Host/designer/ConnectionForm.cpp — an SQLite file or a server, and a Test on a connection of its own.
#include "Host/designer/ConnectionForm.h"

#include "Host/core/Exception.h"
#include "Host/data/SqlDataSet.h"
#include "Host/data/SqlSample.h"

#include "ui_ConnectionForm.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

namespace {

// The kinds of database offered, by the DriverName a design keeps; SQLite first, the default.
struct DatabaseKind
{
    const char *driverName;
    const char *caption;
};
// Each kind's driverName is stored as the combo item's data, and ApplyTo writes it into the design
// as the DriverName.
constexpr DatabaseKind databaseKinds[] = {
    {"SQLite", "SQLite file"},
    {"PostgreSQL", "PostgreSQL server"},
    {"MySQL", "MySQL or MariaDB server"},
    {"ODBC", "ODBC data source"},
};

// The Qt driver each offered kind stands for, so that "QPSQL" or "postgresql" in a design shows as
// PostgreSQL.
QString qtDriverOf(const QString &driverName)
{
    // A throwaway TSqlDatabase maps the name to its Qt driver by the same rules the design's
    // database uses, so different spellings of one driver compare equal.
    TSqlDatabase probe;
    probe.SetDriverName(driverName);
    return probe.QtDriverName();
}

} // namespace

TppConnectionForm::TppConnectionForm(QWidget *parent) : QWidget(parent), ui(new Ui::TppConnectionForm)
{
    ui->setupUi(this);
    for (const DatabaseKind &kind : databaseKinds)
        ui->Kind->addItem(tr(kind.caption), QString::fromLatin1(kind.driverName));
    // The kind's row and each page's rows are forms of their own: one label width lines their fields up.
    const QList<QLabel *> labels {ui->KindLabel,    ui->FileNameLabel,       ui->HostNameLabel,
                                  ui->PortLabel,    ui->ServerDatabaseLabel, ui->UserNameLabel,
                                  ui->PasswordLabel};
    // The widest label's size hint becomes every label's minimum width, so fields on separate
    // pages start at the same column.
    int labelWidth = 0;
    for (const QLabel *label : labels)
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (QLabel *label : labels)
        label->setMinimumWidth(labelWidth);
    // Called before the signals are connected, so setting up the first page emits no Changed.
    showKind();

    connect(ui->Kind, &QComboBox::currentIndexChanged, this, [this] {
        showKind();
        Q_EMIT Changed();
    });
    for (QLineEdit *edit : {ui->FileName, ui->HostName, ui->ServerDatabase, ui->UserName, ui->Password})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            // An earlier Test result no longer describes the edited fields, so it is cleared.
            ui->TestResult->clear();
            Q_EMIT Changed();
        });
    connect(ui->Port, &QSpinBox::valueChanged, this, &TppConnectionForm::Changed);
    connect(ui->Browse, &QPushButton::clicked, this, &TppConnectionForm::browse);
    connect(ui->Test, &QPushButton::clicked, this, &TppConnectionForm::test);
}

TppConnectionForm::~TppConnectionForm() = default;

void TppConnectionForm::SetFolder(const QString &folder)
{
    FFolder = folder;
    ui->FileHint->setText(folder.isEmpty()
                              ? tr("The design is not saved yet, so the file is kept with its whole path.")
                              : tr("A file beside the design is kept by its name alone, so the two can move "
                                   "together."));
}

void TppConnectionForm::ReadFrom(const TSqlDatabase &database)
{
    // The name is kept so that Test's probe carries the same component name as the design's
    // database.
    FDatabaseName = database.Name();
    const QString qtDriver = database.QtDriverName();
    int index = -1;
    // The first kind whose Qt driver matches wins; an empty Qt driver matches no kind and falls to
    // the branch below.
    for (int i = 0; i < ui->Kind->count() && index < 0; ++i) {
        if (qtDriverOf(ui->Kind->itemData(i).toString()) == qtDriver && !qtDriver.isEmpty())
            index = i;
    }
    if (index < 0) {
        // A driver this form does not offer stays as the design names it.
        ui->Kind->addItem(database.DriverName(), database.DriverName());
        index = ui->Kind->count() - 1;
    }
    ui->Kind->setCurrentIndex(index);
    const bool file = database.IsSQLite();
    // A file and a server database share DatabaseName; only the field on the page for this kind
    // gets it.
    ui->FileName->setText(file ? database.DatabaseName() : QString());
    ui->ServerDatabase->setText(file ? QString() : database.DatabaseName());
    ui->HostName->setText(database.HostName());
    ui->Port->setValue(database.Port());
    ui->UserName->setText(database.UserName());
    // No password is read from the design; the field starts empty each time.
    ui->Password->clear();
    ui->TestResult->clear();
    showKind();
}

void TppConnectionForm::ApplyTo(TSqlDatabase &database) const
{
    database.SetDriverName(ui->Kind->currentData().toString());
    // A file clears the server fields, so switching a server connection to SQLite leaves no stale
    // host, port or user behind.
    if (isFile()) {
        database.SetDatabaseName(storedFileName());
        database.SetHostName({});
        database.SetPort(0);
        database.SetUserName({});
        return;
    }
    database.SetDatabaseName(ui->ServerDatabase->text().trimmed());
    database.SetHostName(ui->HostName->text().trimmed());
    database.SetPort(ui->Port->value());
    database.SetUserName(ui->UserName->text().trimmed());
}

QString TppConnectionForm::Password() const
{
    return isFile() ? QString() : ui->Password->text();
}

bool TppConnectionForm::IsComplete() const
{
    return isFile() ? !ui->FileName->text().trimmed().isEmpty()
                    : !ui->ServerDatabase->text().trimmed().isEmpty();
}

bool TppConnectionForm::isFile() const
{
    return qtDriverOf(ui->Kind->currentData().toString()) == QLatin1String("QSQLITE");
}

QString TppConnectionForm::storedFileName() const
{
    const QString file = ui->FileName->text().trimmed();
    // The name is kept as typed when it is empty, the design has no folder yet, or it is already
    // relative.
    if (file.isEmpty() || FFolder.isEmpty() || QFileInfo(file).isRelative())
        return file;
    const QString relative = QDir(FFolder).relativeFilePath(file);
    // With folder /reports, /reports/data/sales.db is kept as data/sales.db, but /other/x.db gives
    // ../other/x.db and stays absolute; a file on another drive yields an absolute path and also
    // stays as given.
    return relative.startsWith(QLatin1String("..")) || QFileInfo(relative).isAbsolute() ? file : relative;
}

void TppConnectionForm::showKind()
{
    ui->Pages->setCurrentWidget(isFile() ? ui->FilePage : ui->ServerPage);
    ui->TestResult->clear();
}

void TppConnectionForm::browse()
{
    const QString current = ui->FileName->text().trimmed();
    // A relative name is resolved against the design's folder, so the dialog opens at the file
    // itself.
    const QString start = current.isEmpty() ? FFolder : QDir(FFolder).absoluteFilePath(current);
    const QString chosen
        = QFileDialog::getOpenFileName(this, tr("SQLite Database"), start,
                                       tr("SQLite databases (*.db *.sqlite *.sqlite3 *.db3);;All files (*)"));
    if (chosen.isEmpty())
        return;
    // storedFileName reads the edit's text, so the chosen path is set first and then replaced by
    // its stored form; each setText emits Changed.
    ui->FileName->setText(chosen);
    ui->FileName->setText(storedFileName());
}

void TppConnectionForm::test()
{
    if (!IsComplete()) {
        ui->TestResult->setStyleSheet(QStringLiteral("color: #b00020"));
        ui->TestResult->setText(isFile() ? tr("Give the database file first.")
                                         : tr("Give the database name first."));
        return;
    }
    // The probe is built from the form's current fields, not the design's database, so a Test
    // changes nothing in the design.
    TSqlDatabase probe;
    probe.SetName(FDatabaseName);
    ApplyTo(probe);
    try {
        // Listing the tables proves both the connection and the right to read the schema; only
        // their count is shown.
        const QStringList tables = ppSqlTableNames(probe, FFolder, Password());
        ui->TestResult->setStyleSheet(QStringLiteral("color: #1b5e20"));
        ui->TestResult->setText(tables.size() == 1 ? tr("Connected: 1 table or view")
                                                   : tr("Connected: %1 tables and views").arg(tables.size()));
    } catch (const Exception &error) {
        ui->TestResult->setStyleSheet(QStringLiteral("color: #b00020"));
        // The database's own reason is shown in red, in place of any earlier result.
        ui->TestResult->setText(error.Message());
    }
}
