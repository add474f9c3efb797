// Samples/qxaHyperlinkHover.h
#pragma once
#include <QObject>

class QLabel;

// Makes labels behave as links while it watches them: under the mouse a label's text turns blue and
// underlined, and it takes back the plain look of its form's text when the mouse leaves. Every event
// still reaches the label.
class TqxaHyperlinkHover : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void Watch(QLabel *label);
    // Stops watching and gives the label its plain look back.
    void Release(QLabel *label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void showHovered(QLabel *label, bool hovered);
};
