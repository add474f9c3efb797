// installer/TForm1.h
#pragma once
#include <QWidget>

// The setup's backdrop, "Vandrel Components Installer": a window behind the wizard with the product's
// name in large raised letters, what it is for, its version, the engine it is built for, and the legal
// notice along the bottom.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
