// Host/preview/PreviewOutline.cpp
#include "Host/preview/PreviewOutline.h"

#include <QHeaderView>

#include <algorithm>

namespace {

constexpr int pageRole = Qt::UserRole;
constexpr int topRole = Qt::UserRole + 1;

} // namespace

TppPreviewOutline::TppPreviewOutline(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("outlineTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true); // a report of many groups fills the tree as fast as it prints
    const auto choose = [this](QTreeWidgetItem *item) {
        if (item)
            emit PageChosen(item->data(0, pageRole).toInt(), item->data(0, topRole).toInt());
    };
    connect(this, &QTreeWidget::itemClicked, this, choose);
    connect(this, &QTreeWidget::itemActivated, this, choose);
}

void TppPreviewOutline::Show(const QList<TppPreviewPages::Bookmark> &bookmarks)
{
    if (bookmarks.size() < FShown) {
        clear();
        FShown = 0;
        FLastAtLevel.clear();
    }
    for (qsizetype i = FShown; i < bookmarks.size(); ++i)
        add(bookmarks[i]);
    FShown = int(bookmarks.size());
}

void TppPreviewOutline::add(const TppPreviewPages::Bookmark &bookmark)
{
    // A bookmark deeper than the one before it by more than a level hangs one level below that one.
    const int level = std::clamp(bookmark.Entry.Level, 0, int(FLastAtLevel.size()));
    QTreeWidgetItem *parent = level == 0 ? nullptr : FLastAtLevel[level - 1];
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, bookmark.Entry.Title);
    item->setToolTip(0, tr("%1 (page %2)").arg(bookmark.Entry.Title).arg(bookmark.PageNo));
    item->setData(0, pageRole, bookmark.PageNo);
    item->setData(0, topRole, bookmark.Entry.TopMMThou);
    FLastAtLevel.resize(level);
    FLastAtLevel.append(item);
}
