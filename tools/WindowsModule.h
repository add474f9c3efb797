// tools/WindowsModule.h
#pragma once
#include <QStringList>
#include <QTextStream>

#include <memory>

class TppDevice;

// What the program does with windows and printers lives in a module of its own (vandrel_windows),
// loaded by the commands that show a window or use a printer: printing to a file then loads none of
// the widget and print-support libraries. The program and the module are built together, so the
// module is known by one entry point returning this table.
struct WindowsModuleFunctions
{
    int (*runDesignCommand)(const QStringList &arguments, QTextStream &out, QTextStream &err);
    int (*runPreviewCommand)(const QStringList &arguments, QTextStream &out, QTextStream &err);
    QStringList (*printerNames)();
    QString (*defaultPrinterName)();
    // A device printing on the named printer, at high resolution.
    std::unique_ptr<TppDevice> (*createPrinterDevice)(const QString &printerName);
};

// The name of the module's entry point: const WindowsModuleFunctions *vandrelWindowsModule().
inline constexpr char windowsModuleEntry[] = "vandrelWindowsModule";

// The module's functions, the module loaded the first time. Raises Exception when the module cannot be
// found or loaded.
const WindowsModuleFunctions &ppWindowsModule();
