// Host/designer/ConnectionForm.h
#pragma once
#include <QString>
#include <QWidget>

#include <memory>

class TSqlDatabase;

namespace Ui {
class TppConnectionForm;
}

// Where a design's data comes from, as a newcomer gives it: an SQLite file (typed or chosen with
// Browse…) or a database server through one of the drivers the host supports, with a Test button that
// says "Connected" or why not. The password is used for Test (and by whoever asks for it) in this
// session only: ApplyTo never writes it, as no template may hold one.
class TppConnectionForm : public QWidget
{
    Q_OBJECT

public:
    explicit TppConnectionForm(QWidget *parent = nullptr);
    ~TppConnectionForm() override;

    // A relative SQLite file is found from here, and a file chosen inside it is kept relative.
    void SetFolder(const QString &folder);
    // Shows a connection's settings (the password field stays empty).
    void ReadFrom(const TSqlDatabase &database);
    // Driver, database, host, port and user; never the password.
    void ApplyTo(TSqlDatabase &database) const;
    // For this session only, never stored.
    QString Password() const;
    // Whether enough is given to connect: a file, or a server's database name.
    bool IsComplete() const;

Q_SIGNALS:
    void Changed();

private:
    bool isFile() const;
    // The file as the design keeps it: relative when it lies inside the folder.
    QString storedFileName() const;
    void showKind();
    void browse();
    void test();

    std::unique_ptr<Ui::TppConnectionForm> ui;
    QString FFolder;
    QString FDatabaseName; // the component's name: it picks a password from the environment
};
