// Host/designer/ReportWizard.cpp
//
// The wizard's pages. Each one reads the database only through a throw-away database component of its
// own (the design does not exist yet), and only what it needs to offer a choice: the table names, or
// the columns of the table or query.
#include "Host/designer/ReportWizard.h"

#include "Host/core/Exception.h"
#include "Host/data/SqlDataSet.h"
#include "Host/data/SqlSample.h"
#include "Host/designer/ConnectionForm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace ppPageEnums;

namespace {

// Builds and names a widget in one expression by returning the same pointer it is given; the
// object name is what QObject::findChild matches.
template<typename Widget> Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Starts hidden, so a page shows no empty red line until showError gives the label some text.
QLabel *errorLabel(const char *name)
{
    auto *label = named(new QLabel, name);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #b00020"));
    label->hide();
    return label;
}

// An empty message clears and hides the label, so showError(label, {}) resets it before a fresh
// read of the database.
void showError(QLabel *label, const QString &message)
{
    label->setText(message);
    label->setVisible(!message.isEmpty());
}

// Returns the texts top to bottom; for the list of chosen fields that order is the order they
// print in.
QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// A page that reads the database through the connection of the wizard it is on.
class DatabasePage : public QWizardPage
{
protected:
    // qobject_cast gives nullptr while the page is on no wizard or on another kind, and the
    // callers use the result without a check, so these pages work only inside TppReportWizard.
    TppReportWizard *reportWizard() const { return qobject_cast<TppReportWizard *>(wizard()); }
};

// ---- 1. Where the database is
class ConnectionPage : public QWizardPage
{
public:
    // Adding the form to this page's layout makes the page its parent; Changed is passed on as
    // completeChanged so QWizard asks isComplete again and enables Next.
    explicit ConnectionPage(TppConnectionForm *form) : FForm(form)
    {
        setTitle(QStringLiteral("Database"));
        setSubTitle(QStringLiteral("Where are the records the report prints? The password is used only "
                                   "while the wizard runs; the report never stores it."));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(form);
        connect(form, &TppConnectionForm::Changed, this, &QWizardPage::completeChanged);
    }
    bool isComplete() const override { return FForm->IsComplete(); }

private:
    TppConnectionForm *FForm;
};

// ---- 2. A table or a query
class SourcePage : public DatabasePage
{
public:
    // The table choice is checked by default, and the closing call to sourceKindChanged brings the
    // table list's enabled state in line with it before any toggle happens.
    SourcePage()
    {
        setTitle(QStringLiteral("Records"));
        setSubTitle(QStringLiteral("Print every row of a table, or the rows a query selects."));
        FFromTable = named(new QRadioButton(QStringLiteral("&Table:")), "FromTable");
        FFromQuery = named(new QRadioButton(QStringLiteral("SQL &query:")), "FromQuery");
        FTables = named(new QListWidget, "Tables");
        FQuery = named(new QPlainTextEdit, "QueryText");
        FQuery->setPlaceholderText(QStringLiteral("SELECT ... FROM ..."));
        FError = errorLabel("SourceError");
        FFromTable->setChecked(true);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(FFromTable);
        layout->addWidget(FTables, 2);
        layout->addWidget(FFromQuery);
        layout->addWidget(FQuery, 1);
        layout->addWidget(FError);

        // The two buttons share this page as parent and are exclusive, so checking either one
        // toggles FFromTable and this one connection covers both directions.
        connect(FFromTable, &QRadioButton::toggled, this, &SourcePage::sourceKindChanged);
        connect(FTables, &QListWidget::currentRowChanged, this, &QWizardPage::completeChanged);
        connect(FQuery, &QPlainTextEdit::textChanged, this, &QWizardPage::completeChanged);
        // Clicking into the query means writing one.
        connect(FQuery, &QPlainTextEdit::cursorPositionChanged, this, [this] {
            // cursorPositionChanged also fires when the text is changed from code, so only a
            // cursor move while the editor has the focus counts as choosing the query.
            if (FQuery->hasFocus())
                FFromQuery->setChecked(true);
        });
        sourceKindChanged();
    }

    // Runs each time the page is entered. The selected table's name is read before the list is
    // cleared, because clearing drops the current item; a return visit then selects it again if it
    // is still listed. The database component lives only inside the try block.
    void initializePage() override
    {
        TppReportWizard *wizard = reportWizard();
        const QString current = TableName();
        FTables->clear();
        showError(FError, {});
        try {
            TSqlDatabase database;
            wizard->ApplyConnectionTo(database);
            FTables->addItems(ppSqlTableNames(database, wizard->Folder(), wizard->Password()));
        } catch (const Exception &error) {
            showError(FError, QStringLiteral("The tables cannot be listed: %1").arg(error.Message()));
        }
        const QList<QListWidgetItem *> again = FTables->findItems(current, Qt::MatchExactly);
        if (!again.isEmpty())
            FTables->setCurrentItem(again.first());
        // With no tables listed, whether the database has none or listing failed, the page
        // switches to the query so it can still be completed.
        if (FTables->count() == 0 && FFromTable->isChecked())
            FFromQuery->setChecked(true);
    }

    bool isComplete() const override
    {
        // Table mode needs a selected row; query mode needs text that is not blank after trimming,
        // so a query of only spaces keeps Next disabled.
        return FFromTable->isChecked() ? FTables->currentItem() != nullptr
                                       : !FQuery->toPlainText().trimmed().isEmpty();
    }

    QString TableName() const
    {
        // TableName is empty in query mode and SQL is empty in table mode, so at most one of the
        // two has text; later pages and Spec tell the two kinds of source apart by that.
        return FFromTable->isChecked() && FTables->currentItem() ? FTables->currentItem()->text() : QString();
    }
    QString SQL() const { return FFromTable->isChecked() ? QString() : FQuery->toPlainText().trimmed(); }

private:
    void sourceKindChanged()
    {
        // The list is disabled in query mode, and completeness is signalled again because the rule
        // in isComplete depends on which button is checked.
        FTables->setEnabled(FFromTable->isChecked());
        Q_EMIT completeChanged();
    }

    QRadioButton *FFromTable;
    QRadioButton *FFromQuery;
    QListWidget *FTables;
    QPlainTextEdit *FQuery;
    QLabel *FError;
};

// ---- 3. Which fields, in which order
class FieldsPage : public DatabasePage
{
public:
    // The two lists exchange items with takeItem, so a field sits in only one of them; the source
    // page is kept to learn which records to read columns from.
    explicit FieldsPage(SourcePage *source) : FSource(source)
    {
        setTitle(QStringLiteral("Fields"));
        setSubTitle(QStringLiteral("Choose the fields to print, left to right in the order of the list on "
                                   "the right. Double-click a field to move it across."));
        FAvailable = named(new QListWidget, "AvailableFields");
        FChosen = named(new QListWidget, "ChosenFields");
        FError = errorLabel("FieldsError");
        auto *add = named(new QPushButton(QStringLiteral("&Add >")), "AddField");
        auto *addAll = named(new QPushButton(QStringLiteral("Add A&ll >>")), "AddAllFields");
        auto *remove = named(new QPushButton(QStringLiteral("< &Remove")), "RemoveField");
        auto *up = named(new QPushButton(QStringLiteral("Move &Up")), "MoveFieldUp");
        auto *down = named(new QPushButton(QStringLiteral("Move &Down")), "MoveFieldDown");

        auto *buttons = new QVBoxLayout;
        buttons->addStretch();
        for (QPushButton *button : {add, addAll, remove, up, down})
            buttons->addWidget(button);
        buttons->addStretch();
        auto *grid = new QGridLayout(this);
        grid->addWidget(new QLabel(QStringLiteral("Available:")), 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Printed:")), 0, 2);
        grid->addWidget(FAvailable, 1, 0);
        grid->addLayout(buttons, 1, 1);
        grid->addWidget(FChosen, 1, 2);
        grid->addWidget(FError, 2, 0, 1, 3);

        connect(add, &QPushButton::clicked, this, [this] { moveCurrent(FAvailable, FChosen); });
        connect(FAvailable, &QListWidget::itemDoubleClicked, this,
                [this] { moveCurrent(FAvailable, FChosen); });
        connect(remove, &QPushButton::clicked, this, [this] { moveCurrent(FChosen, FAvailable); });
        connect(FChosen, &QListWidget::itemDoubleClicked, this, [this] { moveCurrent(FChosen, FAvailable); });
        connect(addAll, &QPushButton::clicked, this, [this] {
            // Taking row 0 repeatedly keeps the database order and appends each field after those
            // already chosen.
            while (FAvailable->count() > 0)
                FChosen->addItem(FAvailable->takeItem(0));
            Q_EMIT completeChanged();
        });
        connect(up, &QPushButton::clicked, this, [this] { moveChosen(-1); });
        connect(down, &QPushButton::clicked, this, [this] { moveChosen(+1); });
    }

    void initializePage() override
    {
        // Coming back with the same records keeps the choice made.
        const QString source = FSource->TableName() + QLatin1Char('\n') + FSource->SQL();
        // The key joins table name and SQL with a newline, "Orders\n" for a table or "\nSELECT
        // ..." for a query, so any change to either one clears both lists and reads the columns
        // again.
        if (source == FLoadedSource)
            return;
        // The key is stored before the read, so a read that fails is not made again when the page
        // is re-entered with the same source.
        FLoadedSource = source;
        FAvailable->clear();
        FChosen->clear();
        showError(FError, {});
        FColumns = readColumns();
        FAvailable->addItems(FColumns);
        Q_EMIT completeChanged();
    }

    // At least one field must be chosen to print.
    bool isComplete() const override { return FChosen->count() > 0; }

    QStringList Fields() const { return itemTexts(FChosen); }
    // Columns holds every column as read, in the database's order, while Fields holds only the
    // chosen ones in print order; the group page offers Columns for grouping and Fields for sums.
    QStringList Columns() const { return FColumns; }

private:
    // Samples the table or the query, chosen by whether SQL is empty, through a database component
    // of its own, and keeps only the sample's column names; on failure it shows the message and
    // returns no columns, so nothing can be chosen and the page stays incomplete.
    QStringList readColumns()
    {
        TppReportWizard *wizard = reportWizard();
        try {
            TSqlDatabase database;
            wizard->ApplyConnectionTo(database);
            const TppSqlSample sample = FSource->SQL().isEmpty()
                ? ppSampleTable(database, wizard->Folder(), wizard->Password(), FSource->TableName(), 1)
                : ppSampleQuery(database, wizard->Folder(), wizard->Password(), FSource->SQL(), 1);
            return sample.columns;
        } catch (const Exception &error) {
            showError(FError, QStringLiteral("The fields cannot be read: %1").arg(error.Message()));
            return {};
        }
    }

    void moveCurrent(QListWidget *from, QListWidget *to)
    {
        const int row = from->currentRow();
        // With no current row there is nothing to move.
        if (row < 0)
            return;
        to->addItem(from->takeItem(row));
        // The moved field becomes current in the target list, so pressing Remove right after Add
        // moves the same field back.
        to->setCurrentRow(to->count() - 1);
        Q_EMIT completeChanged();
    }

    void moveChosen(int step)
    {
        const int row = FChosen->currentRow();
        const int target = row + step;
        // With three chosen fields, Up on row 0 gives target -1 and does nothing; Down on row 1
        // gives target 2, and after takeItem leaves two rows, inserting at 2 appends it at the
        // end.
        if (row < 0 || target < 0 || target >= FChosen->count())
            return;
        FChosen->insertItem(target, FChosen->takeItem(row));
        // The current row follows the field so repeated presses keep moving it; no completeChanged
        // is needed because the count does not change.
        FChosen->setCurrentRow(target);
    }

    SourcePage *FSource;
    QListWidget *FAvailable;
    QListWidget *FChosen;
    QLabel *FError;
    QStringList FColumns;
    QString FLoadedSource;
};

// ---- 4. Grouping and totals
class GroupPage : public QWizardPage
{
public:
    // Group choices come from every column the fields page read, sum choices from the fields
    // chosen to print; the list of sums stays disabled until Sums is checked.
    explicit GroupPage(FieldsPage *fields) : FFields(fields)
    {
        setTitle(QStringLiteral("Grouping and Totals"));
        setSubTitle(QStringLiteral("Records with the same value of the group field print together under "
                                   "a heading of that value, with their totals below them."));
        FGroupField = named(new QComboBox, "GroupField");
        FNoTotals = named(new QRadioButton(QStringLiteral("&No totals")), "NoTotals");
        FCount = named(new QRadioButton(QStringLiteral("&Count the records")), "CountTotals");
        FSums = named(new QRadioButton(QStringLiteral("&Sum these fields:")), "SumTotals");
        FSumFields = named(new QListWidget, "SumFields");
        FNoTotals->setChecked(true);

        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("&Group by:"), FGroupField);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addSpacing(8);
        layout->addWidget(new QLabel(QStringLiteral("Totals for each group (for the whole report "
                                                    "without a group):")));
        layout->addWidget(FNoTotals);
        layout->addWidget(FCount);
        layout->addWidget(FSums);
        layout->addWidget(FSumFields);

        // Checking Count or No totals unchecks Sums and fires this too, so the list is disabled
        // again and completeness is checked once more.
        connect(FSums, &QRadioButton::toggled, this, [this](bool on) {
            FSumFields->setEnabled(on);
            Q_EMIT completeChanged();
        });
        // Ticking a box changes completeness while Sums is checked.
        connect(FSumFields, &QListWidget::itemChanged, this, &QWizardPage::completeChanged);
        FSumFields->setEnabled(false);
    }

    void initializePage() override
    {
        // The earlier choices are read before the widgets are cleared and are matched again by
        // text.
        const QString group = GroupField();
        FGroupField->clear();
        FGroupField->addItem(QStringLiteral("(no group)"));
        FGroupField->addItems(FFields->Columns());
        // findText gives -1 when the earlier group field is no longer a column, and std::max turns
        // that into 0, the "(no group)" entry.
        FGroupField->setCurrentIndex(std::max(0, FGroupField->findText(group)));

        const QStringList summed = SumFields();
        FSumFields->clear();
        // Only fields still chosen for printing are listed, each keeping its tick if it had one
        // before.
        for (const QString &field : FFields->Fields()) {
            auto *item = new QListWidgetItem(field, FSumFields);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(summed.contains(field) ? Qt::Checked : Qt::Unchecked);
        }
    }

    // Only Sums asks for something more: at least one ticked field.
    bool isComplete() const override { return !FSums->isChecked() || !SumFields().isEmpty(); }

    QString GroupField() const
    {
        // The "(no group)" entry is told apart by its index 0, not by its text, and an empty
        // result means no grouping.
        return FGroupField->currentIndex() > 0 ? FGroupField->currentText() : QString();
    }
    TppReportWizardSpec::Totals Totals() const
    {
        // Count wins over Sums; with neither checked the totals are None.
        if (FCount->isChecked())
            return TppReportWizardSpec::Totals::Count;
        return FSums->isChecked() ? TppReportWizardSpec::Totals::Sums : TppReportWizardSpec::Totals::None;
    }
    QStringList SumFields() const
    {
        // Ticked fields are returned in the list's order, which is the print order of the fields.
        QStringList checked;
        for (int row = 0; row < FSumFields->count(); ++row) {
            if (FSumFields->item(row)->checkState() == Qt::Checked)
                checked.append(FSumFields->item(row)->text());
        }
        return checked;
    }

private:
    FieldsPage *FFields;
    QComboBox *FGroupField;
    QRadioButton *FNoTotals;
    QRadioButton *FCount;
    QRadioButton *FSums;
    QListWidget *FSumFields;
};

// ---- 5. Paper and title
class LayoutPage : public QWizardPage
{
public:
    explicit LayoutPage(SourcePage *source) : FSource(source)
    {
        setTitle(QStringLiteral("Layout"));
        setSubTitle(QStringLiteral("Every page shows \"Page N of M\" at the bottom. Finish opens the report "
                                   "in the designer, ready to preview."));
        FPortrait = named(new QRadioButton(QStringLiteral("&Portrait")), "Portrait");
        FLandscape = named(new QRadioButton(QStringLiteral("&Landscape")), "Landscape");
        FTitle = named(new QLineEdit, "Title");
        FPortrait->setChecked(true);
        auto *paper = new QHBoxLayout;
        paper->addWidget(FPortrait);
        paper->addWidget(FLandscape);
        paper->addStretch();
        auto *form = new QFormLayout(this);
        form->addRow(QStringLiteral("Paper:"), paper);
        form->addRow(QStringLiteral("&Title:"), FTitle);
    }

    void initializePage() override
    {
        // The table's name until the user types a title of their own.
        if (FTitle->text().isEmpty() || FTitle->text() == FSuggested) {
            FSuggested = FSource->TableName().isEmpty() ? QStringLiteral("Report") : FSource->TableName();
            FTitle->setText(FSuggested);
        }
    }

    TppPrinterOrientation Orientation() const { return FLandscape->isChecked() ? poLandscape : poPortrait; }
    // Surrounding spaces are trimmed from the title.
    QString Title() const { return FTitle->text().trimmed(); }

private:
    SourcePage *FSource;
    QRadioButton *FPortrait;
    QRadioButton *FLandscape;
    QLineEdit *FTitle;
    QString FSuggested;
};

} // namespace

TppReportWizard::TppReportWizard(const QString &folder, QWidget *parent)
    : QWizard(parent), FFolder(folder), FConnection(new TppConnectionForm)
{
    setObjectName(QStringLiteral("ReportWizard"));
    setWindowTitle(QStringLiteral("New Report Wizard"));
    setWizardStyle(QWizard::ModernStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    FConnection->SetFolder(folder);
    // The source page is built first because the fields and layout pages read from it, and the
    // fields page before the group page for the same reason.
    auto *source = new SourcePage;
    auto *fields = new FieldsPage(source);
    setPage(PageConnection, new ConnectionPage(FConnection));
    setPage(PageSource, source);
    setPage(PageFields, fields);
    setPage(PageGroup, new GroupPage(fields));
    setPage(PageLayout, new LayoutPage(source));
    // Page ids start at 0, so the pages are named WizardPage1 to WizardPage5.
    for (int id : pageIds())
        page(id)->setObjectName(QStringLiteral("WizardPage%1").arg(id + 1));
    resize(640, 520);
}

TppReportWizard::~TppReportWizard() = default;

void TppReportWizard::ApplyConnectionTo(TSqlDatabase &database) const
{
    // Gives the caller's database component the connection settings exactly as the first page
    // holds them.
    FConnection->ApplyTo(database);
}

QString TppReportWizard::Password() const
{
    return FConnection->Password();
}

TppReportWizardSpec TppReportWizard::Spec() const
{
    // The static_casts hold because the constructor put these page classes at these ids.
    const auto *source = static_cast<const SourcePage *>(page(PageSource));
    const auto *fields = static_cast<const FieldsPage *>(page(PageFields));
    const auto *group = static_cast<const GroupPage *>(page(PageGroup));
    const auto *layout = static_cast<const LayoutPage *>(page(PageLayout));

    TppReportWizardSpec spec;
    // A database component is set up only to read the connection settings back as the form applies
    // them; the password is not copied into the spec.
    TSqlDatabase database;
    ApplyConnectionTo(database);
    spec.DriverName = database.DriverName();
    spec.DatabaseName = database.DatabaseName();
    // The design has no folder of its own yet: a file named relative to where the wizard looked keeps
    // meaning that file wherever the report is saved.
    if (database.IsSQLite() && QFileInfo(spec.DatabaseName).isRelative()
        && !spec.DatabaseName.startsWith(QLatin1Char(':')))
        spec.DatabaseName = QDir(FFolder).absoluteFilePath(spec.DatabaseName);
    spec.HostName = database.HostName();
    spec.Port = database.Port();
    spec.UserName = database.UserName();
    spec.TableName = source->TableName();
    spec.SQL = source->SQL();
    spec.Fields = fields->Fields();
    spec.GroupField = group->GroupField();
    spec.TotalsKind = group->Totals();
    spec.SumFields = group->SumFields();
    spec.Orientation = layout->Orientation();
    spec.Title = layout->Title();
    return spec;
}
