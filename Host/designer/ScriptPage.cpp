// Host/designer/ScriptPage.cpp
//
// The Script tab. The editor holds the author's text between commits; the report holds what was last
// committed (FShownScript). A change of the design from elsewhere replaces the editor's text only when
// it changed the report's script, so that typing not yet committed survives an unrelated change.
#include "Host/designer/ScriptPage.h"

#include "Host/designer/DesignDocument.h"
#include "Host/designer/ScriptEditor.h"
#include "Host/designer/ScriptHandlers.h"
#include "Host/report/Report.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Pauses in typing shorter than this do not compile the script again.
constexpr int checkDelayMS = 600;

QStringList scriptLines(const QString &text)
{
    // An empty text gives no lines rather than one empty line; otherwise the split keeps every
    // empty line, so joining the result with '\n' gives the text back unchanged.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

TComponent *scriptableNamed(TppDesignDocument *document, const QString &name)
{
    // Searches a freshly built list on each call and returns the first component with the name;
    // nullptr when the name is empty or no longer in the design.
    for (TComponent *component : ppScriptableComponents(document->Root())) {
        if (component->Name() == name)
            return component;
    }
    return nullptr;
}

} // namespace

TppScriptPage::TppScriptPage(TppDesignDocument *document, QWidget *parent)
    : QWidget(parent), FDocument(document), FEditor(new TppScriptEditor), FComponents(new QComboBox),
      FEvents(new QTreeWidget), FGoToHandler(new QPushButton(QStringLiteral("&Go to Handler"))),
      FCheck(new QPushButton(QStringLiteral("Chec&k Script"))), FProblems(new QListWidget),
      FStatus(new QLabel), FCheckTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("ScriptPage"));
    FComponents->setObjectName(QStringLiteral("ScriptComponent"));
    FEvents->setObjectName(QStringLiteral("ScriptEvents"));
    FGoToHandler->setObjectName(QStringLiteral("GoToHandler"));
    FCheck->setObjectName(QStringLiteral("CheckScript"));
    FProblems->setObjectName(QStringLiteral("ScriptProblems"));
    FStatus->setObjectName(QStringLiteral("ScriptStatus"));

    auto *editorColumn = new QWidget;
    auto *editorLayout = new QVBoxLayout(editorColumn);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->addWidget(FEditor, 1);
    editorLayout->addWidget(FStatus);
    editorLayout->addWidget(FProblems);
    // Room for four lines of problems plus 8 pixels.
    FProblems->setMaximumHeight(FProblems->fontMetrics().height() * 4 + 8);
    FProblems->hide();
    FStatus->setContentsMargins(4, 2, 4, 2);
    FStatus->setWordWrap(true); // a long message must not widen the editor's side of the splitter
    FEditor->setPlaceholderText(QStringLiteral(
        "The report's script: JavaScript that runs while the report prints. Choose a component and one "
        "of its events on the right, then Go to Handler to start its handler."));

    auto *side = new QWidget;
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(4, 0, 0, 0);
    auto *componentLabel = new QLabel(QStringLiteral("&Component"));
    componentLabel->setBuddy(FComponents);
    auto *eventsLabel = new QLabel(QStringLiteral("&Events"));
    eventsLabel->setBuddy(FEvents);
    // The component's name does not widen the side panel: the editor keeps the room.
    FComponents->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FComponents->setMinimumContentsLength(16);
    FComponents->setPlaceholderText(QStringLiteral("(none yet: place a component on the Design tab)"));
    FEvents->setColumnCount(2);
    FEvents->setHeaderLabels({QStringLiteral("Event"), QStringLiteral("Handler")});
    FEvents->setRootIsDecorated(false);
    FEvents->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    FGoToHandler->setToolTip(QStringLiteral("Shows the chosen event's handler in the script, adding an empty "
                                            "one when there is none (or double-click the event)"));
    FCheck->setToolTip(QStringLiteral("Compiles the script without running it and lists what is wrong"));
    sideLayout->addWidget(componentLabel);
    sideLayout->addWidget(FComponents);
    sideLayout->addWidget(eventsLabel);
    sideLayout->addWidget(FEvents, 1);
    sideLayout->addWidget(FGoToHandler);
    sideLayout->addWidget(FCheck);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(editorColumn);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({700, 280});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // Each change restarts the single-shot timer, so the check runs checkDelayMS after the last
    // keystroke.
    FCheckTimer->setSingleShot(true);
    FCheckTimer->setInterval(checkDelayMS);
    connect(FCheckTimer, &QTimer::timeout, this, [this] {
        Check();
        // The events are filled again after the check so that their bold marks and Handler column
        // follow the text as typed, not only as committed.
        fillEvents();
    });
    connect(FEditor, &QPlainTextEdit::textChanged, this, &TppScriptPage::checkSoon);
    connect(FComponents, &QComboBox::activated, this, &TppScriptPage::fillEvents);
    connect(FEvents, &QTreeWidget::itemActivated, this, &TppScriptPage::GoToHandler);
    connect(FGoToHandler, &QPushButton::clicked, this, &TppScriptPage::GoToHandler);
    connect(FCheck, &QPushButton::clicked, this, [this] { Check(true); });
    // Each problem item holds its 0-based line under Qt::UserRole, set in Check.
    connect(FProblems, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { FEditor->GoToLine(item->data(Qt::UserRole).toInt()); });
    connect(FProblems, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { FEditor->GoToLine(item->data(Qt::UserRole).toInt()); });
    connect(FDocument, &TppDesignDocument::Changed, this, [this] {
        // The component list is rebuilt before reload, because reload ends in fillEvents, which
        // reads the component chosen there.
        fillComponents();
        reload();
    });
    connect(FDocument, &TppDesignDocument::RootReplaced, this, [this] {
        fillComponents();
        reload();
    });
    // Watches focus across the whole application, not just this page; the destructor disconnects
    // it.
    connect(qApp, &QApplication::focusChanged, this, &TppScriptPage::focusMoved);

    fillComponents();
    reload();
    // Called here as well, because reload returns early when the report's script is empty and so
    // equals the still-empty FShownScript, which would leave the status unset.
    Check();
}

TppScriptPage::~TppScriptPage()
{
    // The editor going with the page moves the focus: nothing may be committed from a page half gone.
    disconnect(qApp, nullptr, this, nullptr);
}

void TppScriptPage::reload()
{
    TppReport *report = FDocument->Report();
    // Without a report the whole page is disabled and its script counts as empty.
    setEnabled(report != nullptr);
    const QString script = report ? report->Script().join(QLatin1Char('\n')) : QString();
    if (script == FShownScript)
        return; // the script did not change: what is being typed stays
    FShownScript = script;
    // When the editor already holds this text, it is left alone, which keeps its cursor and its
    // own undo.
    if (FEditor->toPlainText() == script)
        return;
    const QTextCursor was = FEditor->textCursor();
    const int line = was.blockNumber();
    const int column = was.positionInBlock();
    FEditor->setPlainText(script);
    const QTextBlock block = FEditor->document()->findBlockByNumber(qMin(line, FEditor->blockCount() - 1));
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, qMin(column, block.length() - 1));
    FEditor->setTextCursor(cursor);
    Check();
    fillEvents();
}

void TppScriptPage::Commit()
{
    commitAs(QStringLiteral("Edit Script"));
}

void TppScriptPage::commitAs(const QString &description)
{
    TppReport *report = FDocument->Report();
    if (!report)
        return;
    const QString text = FEditor->toPlainText();
    // Compared with the report's script as committed, so committing unchanged text adds no step of
    // undo.
    if (text != report->Script().join(QLatin1Char('\n'))) {
        // The script is stored exactly as typed: a step of undo gives back this very text.
        FDocument->Change(description, [&] { FDocument->Report()->SetScript(scriptLines(text)); });
    }
    // Recorded even when nothing was written, so that a later reload counts the report's script as
    // already shown.
    FShownScript = text;
}

bool TppScriptPage::Check(bool goToProblem)
{
    // An explicit check cancels a pending timed one, which would only repeat it.
    FCheckTimer->stop();
    const QList<TraScriptProblem> problems = raCheckScript(scriptLines(FEditor->toPlainText()));
    QMap<int, QString> marks;
    FProblems->clear();
    for (const TraScriptProblem &problem : problems) {
        const int line = qMax(1, problem.Line);
        marks.insert(line - 1, problem.Message);
        auto *item
            = new QListWidgetItem(QStringLiteral("Line %1: %2").arg(line).arg(problem.Message), FProblems);
        item->setData(Qt::UserRole, line - 1);
        item->setForeground(QColor(170, 0, 0));
    }
    FEditor->MarkProblems(marks);
    FProblems->setVisible(!problems.isEmpty());
    // Whitespace alone counts as no script.
    if (problems.isEmpty())
        FStatus->setText(FEditor->toPlainText().trimmed().isEmpty() ? QStringLiteral("No script.")
                                                                    : QStringLiteral("The script compiles."));
    else
        FStatus->setText(
            QStringLiteral("<span style='color:#aa0000'>The script does not compile: "
                           "the report would print \"ERROR: \" where its handlers' values go.</span>"));
    if (goToProblem && !problems.isEmpty())
        FEditor->GoToLine(qMax(1, problems.first().Line) - 1);
    return problems.isEmpty();
}

void TppScriptPage::ShowComponent(TComponent *component)
{
    if (!component)
        return;
    // The combo box keeps each component's name as its data; a component that raises no events is
    // not listed, so findData gives -1 and nothing changes.
    const int index = FComponents->findData(component->Name());
    if (index < 0 || index == FComponents->currentIndex())
        return;
    FComponents->setCurrentIndex(index);
    fillEvents();
}

QString TppScriptPage::ShownComponent() const
{
    return FComponents->currentData().toString();
}

void TppScriptPage::GoToHandler()
{
    QTreeWidgetItem *item = FEvents->currentItem();
    // With no event chosen, the first one listed is used.
    if (!item && FEvents->topLevelItemCount() > 0)
        item = FEvents->topLevelItem(0);
    TComponent *component = scriptableNamed(FDocument, ShownComponent());
    if (!item || !component)
        return;
    const QString eventName = item->text(0);
    const QList<TraScriptEvent> events = raScriptEvents(component);
    // The event is found again by the name in the first column, since the tree item holds only
    // text.
    const auto event = std::find_if(events.cbegin(), events.cend(),
                                    [&](const TraScriptEvent &e) { return e.EventName == eventName; });
    if (event == events.cend())
        return;
    // Searched in the editor's text, so a handler typed but not yet committed is found rather than
    // added twice.
    const int line = ppHandlerLine(FEditor->toPlainText(), event->HandlerName);
    if (line >= 0) {
        FEditor->GoToLine(line);
        return;
    }
    const TppAddedHandler added = ppAddHandler(FEditor->toPlainText(), *event);
    // Through a cursor, so that the editor's own undo takes the handler away again.
    QTextCursor all(FEditor->document());
    all.select(QTextCursor::Document);
    // Replacing the whole document through a cursor keeps the editor's undo; commitAs then writes
    // the result into the report as one step, "Add Handler" with the handler's name.
    all.insertText(added.Script);
    commitAs(QStringLiteral("Add Handler %1").arg(event->HandlerName));
    // Column 4 puts the cursor after the four spaces ppAddHandler indents the body with.
    FEditor->GoToLine(added.BodyLine, 4);
    fillEvents();
}

void TppScriptPage::fillComponents()
{
    const QString shown = ShownComponent();
    // No signals while the list is emptied and filled again.
    const QSignalBlocker blocker(FComponents);
    FComponents->clear();
    for (TComponent *component : ppScriptableComponents(FDocument->Root()))
        FComponents->addItem(
            QStringLiteral("%1 : %2").arg(component->Name(),
                                          QString::fromLatin1(component->metaObject()->className())),
            component->Name());
    const int index = FComponents->findData(shown);
    // The component shown before is chosen again by name, otherwise the first one; in an empty
    // list nothing is chosen and the placeholder shows.
    FComponents->setCurrentIndex(index >= 0 ? index : 0);
    fillEvents();
}

void TppScriptPage::fillEvents()
{
    // The chosen event is remembered by name so the rebuilt list can choose it again.
    const QString current = FEvents->currentItem() ? FEvents->currentItem()->text(0) : QString();
    FEvents->clear();
    TComponent *component = scriptableNamed(FDocument, ShownComponent());
    const QString script = FEditor->toPlainText();
    for (const TraScriptEvent &event : raScriptEvents(component)) {
        // A declared handler's event shows the handler's name and is bold; an undeclared one
        // leaves the Handler column empty.
        const bool declared = ppHandlerLine(script, event.HandlerName) >= 0;
        auto *item
            = new QTreeWidgetItem(FEvents, {event.EventName, declared ? event.HandlerName : QString()});
        item->setToolTip(0,
                         QStringLiteral("function %1(e)%2")
                             .arg(event.HandlerName,
                                  event.Parameters.isEmpty() ? QString()
                                                             : QStringLiteral(" — e: ")
                                          + event.Parameters.join(QStringLiteral(", "))));
        item->setToolTip(1, item->toolTip(0));
        if (declared) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
        }
        if (event.EventName == current)
            FEvents->setCurrentItem(item);
    }
    // Go to Handler is disabled when there is no event to go to.
    FGoToHandler->setEnabled(FEvents->topLevelItemCount() > 0);
}

void TppScriptPage::checkSoon()
{
    FCheckTimer->start();
}

void TppScriptPage::focusMoved(QWidget *from, QWidget *to)
{
    // Leaving the page (for the inspector, the surface, another window) ends an edit.
    if (from && isAncestorOf(from) && !(to && isAncestorOf(to)))
        Commit();
}
