// tools/GuiApplication.h
#pragma once
#include <memory>

class QGuiApplication;

// The GUI application the commands that print need: devices draw text with the platform's fonts and
// printers are known only to a GUI application. It shows no window; without a display it runs on the
// offscreen platform. nullptr when the program has an application already.
std::unique_ptr<QGuiApplication> ppStartGuiApplication();
