// Host/designer/DataSetDialog.cpp — a table from the list or a query, with its first rows.
#include "Host/designer/DataSetDialog.h"

#include "Host/core/Exception.h"
#include "Host/data/SqlDataSet.h"
#include "Host/data/SqlSample.h"

#include "ui_DataSetDialog.h"

#include <QPushButton>

// Each copy is pushed in the same order as its combo item, so a combo index is also an index into
// FConnections, which currentConnection relies on.
TppDataSetDialog::TppDataSetDialog(const QList<TSqlDatabase *> &connections, const QString &folder,
                                   const QHash<QString, QString> &passwords, QWidget *parent)
    : QDialog(parent), ui(new Ui::TppDataSetDialog), FFolder(folder), FPasswords(passwords)
{
    ui->setupUi(this);
    for (const TSqlDatabase *connection : connections) {
        // A copy of the settings: reading here never opens the design's own component.
        auto copy = std::make_unique<TSqlDatabase>();
        copy->SetName(connection->Name());
        copy->AssignConnection(*connection);
        copy->SetStatementTimeout(connection->StatementTimeout());
        // The combo shows "Name (where)" but keeps the bare name as item data, which SetConnection
        // matches and ConnectionName returns.
        const QString where = copy->IsSQLite()
            ? copy->DatabaseName()
            : QStringLiteral("%1 %2").arg(copy->DriverName(), copy->DatabaseName());
        ui->Connection->addItem(QStringLiteral("%1 (%2)").arg(copy->Name(), where), copy->Name());
        FConnections.push_back(std::move(copy));
    }
    // The grid stays hidden until showSample fills it.
    ui->Sample->hide();

    connect(ui->Connection, &QComboBox::currentIndexChanged, this, &TppDataSetDialog::listTables);
    // Only TableKind is connected: the two radio buttons are exclusive, so checking either one
    // toggles TableKind.
    connect(ui->TableKind, &QRadioButton::toggled, this, &TppDataSetDialog::showKind);
    connect(ui->Tables, &QListWidget::currentTextChanged, this, [this] {
        sampleTable();
        updateOk();
    });
    // Once the statement is edited, any grid on show belongs to older SQL, so it goes until Test
    // runs again.
    connect(ui->Sql, &QPlainTextEdit::textChanged, this, [this] {
        ui->Sample->hide();
        ui->SampleMessage->clear();
        updateOk();
    });
    connect(ui->Test, &QPushButton::clicked, this, &TppDataSetDialog::testQuery);
    // showKind sets the page first; listTables then fills the list, and if it makes a row current
    // the list's signal samples that table.
    showKind();
    listTables();
}

TppDataSetDialog::~TppDataSetDialog() = default;

// setChecked on a button that is already checked emits no toggled, so showKind is called directly
// to bring the page in line.
void TppDataSetDialog::SetQuery(bool query)
{
    (query ? ui->QueryKind : ui->TableKind)->setChecked(true);
    showKind();
}

void TppDataSetDialog::SetConnection(const QString &connectionName)
{
    // An unknown name leaves the current connection as it is; a real change of index lists that
    // connection's tables through the combo's signal.
    const int index = ui->Connection->findData(connectionName);
    if (index >= 0)
        ui->Connection->setCurrentIndex(index);
}

void TppDataSetDialog::SetChoice(const QString &connectionName, const TppDataSetChoice &choice)
{
    // The connection comes first because choosing it relists the tables. FWantedTable is set
    // afterwards and listed again, so the stored table becomes current in the new list.
    SetConnection(connectionName);
    SetQuery(choice.isQuery);
    ui->TableKind->setEnabled(false);
    ui->QueryKind->setEnabled(false);
    ui->QueryName->setText(choice.name);
    ui->QueryName->setEnabled(false); // a data set is renamed with Rename, which keeps references whole
    ui->Sql->setPlainText(choice.sql);
    FWantedTable = choice.tableName;
    listTables();
}

TppDataSetChoice TppDataSetDialog::Choice() const
{
    // Only the fields of the chosen kind are filled. tableName stays empty when no row is current,
    // and updateOk then keeps OK disabled.
    TppDataSetChoice choice;
    choice.isQuery = ui->QueryKind->isChecked();
    if (choice.isQuery) {
        choice.sql = ui->Sql->toPlainText().trimmed();
        choice.name = ui->QueryName->text().trimmed();
    } else if (const QListWidgetItem *table = ui->Tables->currentItem()) {
        choice.tableName = table->text();
    }
    return choice;
}

QString TppDataSetDialog::ConnectionName() const
{
    return ui->Connection->currentData().toString();
}

TSqlDatabase *TppDataSetDialog::currentConnection() const
{
    const int index = ui->Connection->currentIndex();
    // An empty combo gives index -1, so the result is nullptr and the callers stop early.
    return index >= 0 && index < static_cast<int>(FConnections.size()) ? FConnections[index].get() : nullptr;
}

QString TppDataSetDialog::currentPassword() const
{
    // The password is looked up by bare connection name; a connection with no entry gets an empty
    // string.
    return FPasswords.value(ConnectionName());
}

void TppDataSetDialog::showKind()
{
    const bool query = ui->QueryKind->isChecked();
    ui->Pages->setCurrentWidget(query ? ui->QueryPage : ui->TablePage);
    ui->Sample->hide();
    ui->SampleMessage->clear();
    if (!query)
        sampleTable();
    updateOk();
}

void TppDataSetDialog::listTables()
{
    // The row that was current survives a relist. Failing that, the table wanted by SetChoice is
    // used. MatchFixedString ignores case, so "orders" finds "Orders".
    const QString keep = ui->Tables->currentItem() ? ui->Tables->currentItem()->text() : FWantedTable;
    ui->Tables->clear();
    TSqlDatabase *connection = currentConnection();
    if (!connection) {
        showFailure(tr("The design has no connection yet: make one with Data ▸ New Connection… first."));
        updateOk();
        return;
    }
    try {
        // A failing listing leaves the list empty and puts the message where the sample would go.
        ui->Tables->addItems(ppSqlTableNames(*connection, FFolder, currentPassword()));
    } catch (const Exception &error) {
        showFailure(error.Message());
    }
    const QList<QListWidgetItem *> found = ui->Tables->findItems(keep, Qt::MatchFixedString);
    if (!found.isEmpty())
        ui->Tables->setCurrentItem(found.first());
    updateOk();
}

void TppDataSetDialog::sampleTable()
{
    const QListWidgetItem *table = ui->Tables->currentItem();
    TSqlDatabase *connection = currentConnection();
    // On the query page a table sample would replace the query's own, so nothing is read.
    if (!table || !connection || ui->QueryKind->isChecked())
        return;
    try {
        showSample(ppSampleTable(*connection, FFolder, currentPassword(), table->text(), SampleRows));
    } catch (const Exception &error) {
        showFailure(error.Message());
    }
}

void TppDataSetDialog::testQuery()
{
    TSqlDatabase *connection = currentConnection();
    if (!connection)
        return;
    try {
        // The text is sent untrimmed; Choice, by contrast, trims what it returns.
        showSample(
            ppSampleQuery(*connection, FFolder, currentPassword(), ui->Sql->toPlainText(), SampleRows));
    } catch (const Exception &error) {
        showFailure(error.Message());
    }
}

void TppDataSetDialog::showSample(const TppSqlSample &sample)
{
    // Clearing drops the previous cells and headers before the grid is resized for this sample.
    ui->Sample->clear();
    ui->Sample->setColumnCount(static_cast<int>(sample.columns.size()));
    ui->Sample->setRowCount(static_cast<int>(sample.rows.size()));
    ui->Sample->setHorizontalHeaderLabels(sample.columns);
    for (int row = 0; row < sample.rows.size(); ++row) {
        const QVariantList &values = sample.rows.at(row);
        // The inner loop runs over each row's own values, so a short row leaves its last cells
        // empty.
        for (int column = 0; column < values.size(); ++column) {
            const QVariant &value = values.at(column);
            // An invalid QVariant is a null value: it shows "(null)" greyed out, so it is not
            // mistaken for a real value.
            auto *cell = new QTableWidgetItem(value.isValid() ? value.toString() : QStringLiteral("(null)"));
            if (!value.isValid())
                cell->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            ui->Sample->setItem(row, column, cell);
        }
    }
    ui->Sample->resizeColumnsToContents();
    ui->Sample->show();
    // This clears the red that showFailure set.
    ui->SampleMessage->setStyleSheet(QString());
    const qsizetype count = sample.rows.size();
    // Exactly SampleRows rows may mean more exist: 20 reads "the first 20 rows", 1 reads "1 row",
    // 7 reads "7 rows" and 0 reads "0 rows".
    const QString rows = count == SampleRows ? tr("the first %1 rows").arg(SampleRows)
        : count == 1                         ? tr("1 row")
                                             : tr("%1 rows").arg(count);
    ui->SampleMessage->setText(tr("Columns: %1 — %2").arg(sample.columns.join(QStringLiteral(", ")), rows));
}

void TppDataSetDialog::showFailure(const QString &reason)
{
    ui->Sample->hide();
    ui->SampleMessage->setStyleSheet(QStringLiteral("color: #b00020"));
    ui->SampleMessage->setText(reason);
}

// OK needs a connection and either non-empty SQL or a current table; a query name is not required.
void TppDataSetDialog::updateOk()
{
    const TppDataSetChoice choice = Choice();
    const bool complete
        = currentConnection() && (choice.isQuery ? !choice.sql.isEmpty() : !choice.tableName.isEmpty());
    ui->Buttons->button(QDialogButtonBox::Ok)->setEnabled(complete);
}
