// tests/support/GuiTestApplication.h — the application for tests that measure fonts, paint or build
// windows.
#pragma once

// Creates the application on first use, on the offscreen platform unless another one is set. It is freed
// after the last test, so font caches are released before the leak check runs.
// It is a widgets application, so tests of windows and menus use the same one.
void ensureGuiTestApplication();
