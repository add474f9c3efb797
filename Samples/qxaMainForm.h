// Samples/qxaMainForm.h
#pragma once
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class TSqlDatabase;
class TqxaCalSamples;
class TqxaHyperlinkHover;
class TqxaStdSamples;
namespace Ui {
class TqxaMain;
}

// "Vandrel Examples": opens the sample database found beside the program, and shows the standard and
// calendar sample forms, the web site and a mail to support.
class TqxaMain : public QWidget
{
    Q_OBJECT

public:
    inline static const char WebAddress[] = "https://vandrel.example.org";
    inline static const char SupportAddress[] = "support@vandrel.example.org";
    inline static const char MailSubject[] = "Vandrel Samples, Version 1.3";

    // programFolder is where the program's file is, userDataFolder where a copy of a database that
    // cannot be written there goes. A database that cannot be opened is told in a message box, and the
    // sample buttons stay disabled.
    TqxaMain(const QString &programFolder, const QString &userDataFolder, QWidget *parent = nullptr);
    ~TqxaMain() override;

    // The database the program works on; empty when it could not be opened.
    QString DatabasePath() const { return FDatabasePath; }
    TqxaStdSamples *StdSamples() const;
    TqxaCalSamples *CalSamples() const;

    // Opens an address with the system's handler; replaced by tests, which open nothing.
    static std::function<bool(const QUrl &)> OpenUrl;
    // Tells why the database cannot be used: in a message box, or as the program's check says it.
    static void ShowErrorInMessageBox(QWidget *parent, const QString &message);
    static std::function<void(QWidget *, const QString &)> ShowError;

private:
    void FormCreate(const QString &programFolder, const QString &userDataFolder);
    void dbBeforeConnect(const QString &programFolder, const QString &userDataFolder);
    void btnStdSamplesClick();
    void btnCalSamplesClick();
    void lbWebClick();
    void lbEMailClick();
    void btnCloseClick();
    bool eventFilter(QObject *watched, QEvent *event) override;

    std::unique_ptr<Ui::TqxaMain> ui;
    std::unique_ptr<TSqlDatabase> db;
    QString FDatabasePath;
    TqxaHyperlinkHover *FHover;
    QPointer<TqxaStdSamples> FStdSamples;
    QPointer<TqxaCalSamples> FCalSamples;
};
