// tests/support/WidgetDriving.h — driving the dialogs' controls as a user does, with synthesized mouse
// and keyboard events: choosing in drop-down lists, clicking list entries, check boxes and edits.
#pragma once
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace testing_support {

// Opens the drop-down list, as a click on it does (a list may be filled only then), and clicks the entry
// with that caption.
inline void chooseWithMouse(QComboBox *combo, const QString &caption)
{
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const int index = combo->findText(caption);
    if (index < 0)
        combo->hidePopup();
    ASSERT_GE(index, 0) << caption.toStdString();
    list->scrollTo(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(index, 0)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->window()->isVisible(); }));
}

// Clicks the middle of the list's entry at row.
inline void clickRow(QListWidget *list, int row)
{
    ASSERT_TRUE(row >= 0 && row < list->count()) << row;
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Clicks a check box or radio button on its indicator (a wide button takes clicks only on its
// indicator and caption).
inline void clickButton(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Clicks the check box of the list entry with that caption.
inline void clickCheck(QListWidget *list, const QString &caption)
{
    const QList<QListWidgetItem *> found = list->findItems(caption, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << caption.toStdString();
    list->scrollToItem(found.first());
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualItemRect(found.first());
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = caption;
    const QRect check = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, check.center());
}

// The control called name inside window; a failure is recorded when there is none.
template<typename Widget> Widget *control(QWidget *window, const char *name)
{
    auto *widget = window->findChild<Widget *>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Clicks the tab of the page called page in the window's page control ("PageControl").
inline void showPage(QWidget *window, const char *page)
{
    auto *pages = control<QTabWidget>(window, "PageControl");
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                      pages->tabBar()->tabRect(pages->indexOf(control<QWidget>(window, page))).center());
    ASSERT_EQ(pages->currentWidget()->objectName(), QLatin1String(page));
}

// Types text over an edit's whole text without leaving it.
inline void typeOver(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Types text over an edit's whole text and leaves it with Tab, which commits it.
inline void typeAndLeave(QLineEdit *edit, const QString &text)
{
    typeOver(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Frees what windows closed and deleted later.
inline void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testing_support
