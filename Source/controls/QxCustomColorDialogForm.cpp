// Source/controls/QxCustomColorDialogForm.cpp
//
// The custom colour dialog: composing, naming, adding and removing colours, and colour files.
#include "Source/controls/QxCustomColorDialogForm.h"
#include "ui_QxCustomColorDialogForm.h"

#include "Host/core/Exception.h"
#include "Host/core/FileOutput.h"
#include "Source/VandrelStrings.h"
#include "Source/VandrelTypes.h"

#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>

namespace {

// "Vandrel Color Files (*.qxc)|*.qxc|..." as the file dialog's name filters: each description already
// names its pattern.
QStringList nameFilters()
{
    // Splits the filter text at '|' into alternating descriptions and patterns and keeps only the
    // even-indexed descriptions, because the file dialog reads each pattern from the parentheses
    // inside its description. For example, "Vandrel Color Files (*.qxc)|*.qxc" gives part 0 and
    // part 1, and only part 0 is kept.
    const QStringList parts = QString(rsCLFileFilter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        filters.append(parts.at(i));
    return filters;
}

} // namespace

// A tool window kept above its owner. FColors points at the caller's list and is written only by
// btnOkClick.
TQxCustomColorDialog::TQxCustomColorDialog(QWidget *owner, tQxColorEntries *Colors)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint), ui(std::make_unique<Ui::TQxCustomColorDialog>()),
      FColors(Colors)
{
    // Checked before setupUi. The exception leaves the constructor, so the caller never receives a
    // dialog without a list.
    if (!Colors)
        throw VandrelException(QString(rsError) + QString(rsStringsNeeded));
    ui->setupUi(this);
    setModal(true);
    // All three spin boxes share one slot. BlueChange recomposes the colour from all three parts,
    // not only from blue.
    for (QSpinBox *part : {ui->Blue, ui->Green, ui->Red})
        connect(part, &QSpinBox::valueChanged, this, &TQxCustomColorDialog::BlueChange);
    connect(ui->ColorName, &QComboBox::editTextChanged, this, &TQxCustomColorDialog::ColorNameChange);
    connect(ui->btnAdd, &QPushButton::clicked, this, &TQxCustomColorDialog::btnAddClick);
    connect(ui->btnRemove, &QPushButton::clicked, this, &TQxCustomColorDialog::btnRemoveClick);
    connect(ui->btnOk, &QPushButton::clicked, this, &TQxCustomColorDialog::btnOkClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnLoad, &QPushButton::clicked, this, &TQxCustomColorDialog::btnLoadClick);
    connect(ui->btnSave, &QPushButton::clicked, this, &TQxCustomColorDialog::btnSaveClick);
    // Fills the box in sorted order and loads the first entry's colour into the spin boxes.
    // ShowColor then paints the swatch even when the list is empty.
    setEntries(*Colors);
    ShowColor();
}

TQxCustomColorDialog::~TQxCustomColorDialog() = default;

void TQxCustomColorDialog::showEvent(QShowEvent *event)
{
    // Centres the dialog on the available area of its screen each time it is shown. ShowColor runs
    // again after the base class so that the swatch and buttons match the spin boxes at that
    // moment.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    ShowColor();
}

// Reads the combo box back, taking each item's text as the name and its data as the colour. The
// order is the box's sorted order, not the order the caller passed.
tQxColorEntries TQxCustomColorDialog::Entries() const
{
    tQxColorEntries entries;
    for (int i = 0; i < ui->ColorName->count(); ++i)
        entries.append({ui->ColorName->itemText(i), TColor(ui->ColorName->itemData(i).toInt())});
    return entries;
}

// Finds the insertion point linearly, past every item that compares less than or equal without
// regard to case, so equal names keep the order they arrived in. For example, adding "black" to
// "Aqua" and "Black" inserts it at index 2.
void TQxCustomColorDialog::addSorted(const QString &name, TColor color)
{
    int at = 0;
    while (at < ui->ColorName->count() && ui->ColorName->itemText(at).compare(name, Qt::CaseInsensitive) <= 0)
        ++at;
    // The colour is kept as int item data, which findData and Entries read back.
    ui->ColorName->insertItem(at, name, int(color));
}

void TQxCustomColorDialog::setEntries(const tQxColorEntries &entries)
{
    {
        // Blocks the box's signals so that clearing and refilling do not call ColorNameChange for
        // each item while the list is only half built.
        const QSignalBlocker quiet(ui->ColorName);
        ui->ColorName->clear();
        for (const tQxColorEntry &entry : entries)
            addSorted(entry.name, entry.color);
        ui->ColorName->setCurrentIndex(entries.isEmpty() ? -1 : 0);
    }
    // Reset here; ColorNameChange recomputes it through ShowColor.
    FSelected = -1;
    if (!entries.isEmpty())
        ColorNameChange(); // the first name, in sorted order, and its colour
}

void TQxCustomColorDialog::ShowColor()
{
    const QSpinBox *parts[] = {ui->Red, ui->Green, ui->Blue};
    for (const QSpinBox *part : parts) {
        if (part->text().isEmpty())
            return; // a part being retyped: wait for its value
    }
    // Packs red + green × 256 + blue × 65536, the 0x00BBGGRR layout the colour files use. For
    // example, red 255, green 128 and blue 0 give 33023 (0x80FF). The % 256 keeps each part within
    // one byte.
    FShownColor = TColor((ui->Red->value() % 256) + (ui->Green->value() % 256) * 256
                         + (ui->Blue->value() % 256) * 65536);
    const QColor shown = ppColorToQColor(FShownColor);
    ui->Shape1->setStyleSheet(
        QStringLiteral("QFrame#Shape1 { background-color: %1; border: 3px solid white; }").arg(shown.name()));
    // Selects the first entry whose colour equals the one shown. FUpdating stops the resulting
    // edit-text change from reaching ColorNameChange and overwriting the spin boxes.
    FSelected = ui->ColorName->findData(int(FShownColor));
    if (FSelected >= 0 && FSelected != ui->ColorName->currentIndex()) {
        const QScopedValueRollback updating(FUpdating, true);
        ui->ColorName->setCurrentIndex(FSelected);
    }
    SetButtons();
}

void TQxCustomColorDialog::BlueChange()
{
    // Skipped while ColorNameChange sets the parts one after another, which would otherwise
    // recompose a colour from a mix of old and new parts.
    if (!FUpdating)
        ShowColor();
}

void TQxCustomColorDialog::ColorNameChange()
{
    if (FUpdating)
        return;
    // Looks for an exact match of the typed text without regard to case. An unknown name leaves
    // the spin boxes untouched, so a newly typed name keeps the composed colour for Add.
    const int named = ui->ColorName->findText(ui->ColorName->currentText(), Qt::MatchFixedString);
    if (named >= 0) {
        const TColor color = TColor(ui->ColorName->itemData(named).toInt());
        {
            const QScopedValueRollback updating(FUpdating, true);
            // Unpacks 0x00BBGGRR: bits 16–23 are blue, bits 8–15 green and bits 0–7 red. For
            // example, 33023 gives blue 0, green 128 and red 255.
            ui->Blue->setValue((color >> 16) & 0xFF);
            ui->Green->setValue((color >> 8) & 0xFF);
            ui->Red->setValue(color & 0xFF);
        }
        // One ShowColor after all three parts are set, once FUpdating has returned to false.
        ShowColor();
    }
    SetButtons();
}

void TQxCustomColorDialog::SetButtons()
{
    const QString name = ui->ColorName->currentText();
    // A name holding "=" could not be read back from a colour file.
    const bool add = !name.isEmpty() && !name.contains(QLatin1Char('=')) && FSelected < 0
        && ui->ColorName->findText(name, Qt::MatchFixedString) < 0
        && ui->ColorName->findData(int(FShownColor)) < 0;
    // Add needs a name without '=' that the box does not hold yet (ignoring case) and a colour
    // that no entry has. Remove is offered for any non-empty name for which Add is not, including
    // a typed name that matches nothing; btnRemoveClick then does nothing for it.
    ui->btnAdd->setEnabled(add);
    ui->btnRemove->setEnabled(!name.isEmpty() && !add);
}

void TQxCustomColorDialog::btnAddClick()
{
    // Read before blocking signals. The index is found again by colour, which no other entry had,
    // since Add was enabled.
    const QString name = ui->ColorName->currentText();
    {
        const QSignalBlocker quiet(ui->ColorName);
        addSorted(name, FShownColor);
        FSelected = ui->ColorName->findData(int(FShownColor));
        ui->ColorName->setCurrentIndex(FSelected);
    }
    SetButtons();
}

void TQxCustomColorDialog::btnRemoveClick()
{
    const QString name = ui->ColorName->currentText();
    // Prefers the entry showing the current colour over the entry with the typed name, so a name
    // typed over a selected colour still removes that colour's entry.
    const int index = FSelected >= 0 ? FSelected : ui->ColorName->findText(name, Qt::MatchFixedString);
    if (index < 0)
        return;
    {
        // The name stays in the box, so that the colour can be added again under it.
        const QSignalBlocker quiet(ui->ColorName);
        ui->ColorName->removeItem(index);
        ui->ColorName->setCurrentIndex(-1);
        ui->ColorName->setEditText(name);
    }
    // Recomputed because the removed entry may have held the shown colour; with it gone,
    // SetButtons can offer Add for the name still in the box.
    FSelected = ui->ColorName->findData(int(FShownColor));
    SetButtons();
}

void TQxCustomColorDialog::btnOkClick()
{
    *FColors = Entries();
    accept();
}

QString TQxCustomColorDialog::chooseFile(bool saving)
{
    QFileDialog dialog(this);
    // The same dialog on every desktop, which the tests can drive as well.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(nameFilters());
    // A name typed without a suffix gets ".qxc".
    dialog.setDefaultSuffix(QStringLiteral("qxc"));
    if (saving) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Each starts where the other left off.
    const QString start = saving ? (FOpenFileName.isEmpty() ? FSaveFileName : FOpenFileName)
                                 : (FSaveFileName.isEmpty() ? FOpenFileName : FSaveFileName);
    // Preselects the file remembered from the last load or save.
    if (!start.isEmpty())
        dialog.selectFile(start);
    // Cancel or no choice gives an empty string, which both callers treat as doing nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void TQxCustomColorDialog::btnLoadClick()
{
    const QString path = chooseFile(false);
    if (path.isEmpty())
        return;
    try {
        // LoadFromFile throws for an unreadable, oversized or malformed file. The error is shown
        // as a warning, and the table is left as it was.
        LoadFromFile(path);
    } catch (const Exception &error) {
        QMessageBox::warning(this, windowTitle(), error.Message());
    }
}

void TQxCustomColorDialog::btnSaveClick()
{
    const QString path = chooseFile(true);
    if (path.isEmpty())
        return;
    try {
        SaveToFile(path);
        // Remembered only after a successful save, so a path that failed is not offered next time.
        FSaveFileName = path;
    } catch (const Exception &error) {
        QMessageBox::warning(this, windowTitle(), error.Message());
    }
}

void TQxCustomColorDialog::LoadFromFile(const QString &path)
{
    // Every failure uses one message naming the file and the reason. fail throws, so the code
    // after each call runs only on success.
    const auto fail
        = [&](const QString &reason) { throw Exception(QString(rsCLBadColorFile).arg(path, reason)); };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());
    // Reads one byte more than the limit: a file of exactly MaxFileBytes passes, and a larger one
    // is detected without reading all of it.
    const QByteArray data = file.read(MaxFileBytes + 1);
    if (data.size() > MaxFileBytes)
        fail(QString(rsCLFileTooLarge).arg(MaxFileBytes));

    // Every line is read before the table changes, so a damaged file leaves it as it was.
    tQxColorEntries entries;
    QHash<QString, TColor> firstValues; // a name met again takes the colour of its first line
    // Decoded as UTF-8 and split at LF. The trailing CR is chopped below, so the CR LF lines that
    // SaveToFile writes read the same.
    const QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
    for (qsizetype number = 0; number < lines.size(); ++number) {
        QString line = lines.at(number);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        // Splits at the first '=', so a name read back can hold none, which is why SetButtons
        // refuses names containing '='. The colour is everything after it.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            fail(QString(rsCLBadColorLine).arg(number + 1));
        // The name is kept as written; the key is case-folded, so "Red" and "red" count as one
        // name.
        const QString name = line.left(equals);
        const QString key = name.toCaseFolded();
        TColor color = 0;
        // A name met before takes its first colour whatever its own line says, and both lines are
        // still kept as entries.
        if (const auto found = firstValues.constFind(key); found != firstValues.cend())
            color = *found;
        else if (qxStrToColor(line.mid(equals + 1), color))
            firstValues.insert(key, color);
        else
            fail(QString(rsCLBadColorLine).arg(number + 1));
        // number + 1 gives 1-based line numbers in messages.
        entries.append({name, color});
    }
    // Reached only when every line has parsed, so the table changes all at once.
    setEntries(entries);
    FOpenFileName = path;
}

void TQxCustomColorDialog::SaveToFile(const QString &path) const
{
    QByteArray text;
    // Each entry is written as name=$ followed by eight upper-case hex digits and CR LF; for
    // example, 33023 becomes "$000080FF".
    for (const tQxColorEntry &entry : Entries())
        text += (entry.name
                 + QStringLiteral("=$%1\r\n").arg(quint32(entry.color), 8, 16, QLatin1Char('0')).toUpper())
                    .toUtf8();
    QString failure;
    // ppSaveFileWhole reports a failure through the out string. It is turned into an Exception
    // that btnSaveClick shows.
    if (!ppSaveFileWhole(path, text, failure))
        throw Exception(QString(rsCLCannotSaveColors).arg(path, failure));
}
