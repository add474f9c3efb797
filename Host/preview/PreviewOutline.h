// Host/preview/PreviewOutline.h
#pragma once
#include "Host/preview/PreviewPages.h"

#include <QList>
#include <QTreeWidget>

// The bookmarks of the pages a preview generated, as a tree beside the page: a group's values with the
// values of the groups inside them below. Choosing one (a click, or Enter) asks for its page and place.
class TppPreviewOutline : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TppPreviewOutline(QWidget *parent = nullptr);

    // Shows bookmarks, which begin with those shown already; any that were not are added below them.
    // A list that no longer begins with them (a new run) is shown anew.
    void Show(const QList<TppPreviewPages::Bookmark> &bookmarks);
    int BookmarkCount() const { return FShown; }

signals:
    // The bookmark's page, and how far below the page's top its place is.
    void PageChosen(int absolutePageNo, int topMMThou);

private:
    void add(const TppPreviewPages::Bookmark &bookmark);

    int FShown = 0;
    QList<QTreeWidgetItem *> FLastAtLevel; // where the next bookmark of each depth hangs from
};
