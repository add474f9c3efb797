// tests/support/GuiTestApplication.h — a GUI application for tests that measure fonts or paint.
#pragma once

// Creates the application on first use, on the offscreen platform unless another one is set. It is freed
// after the last test, so font caches are released before the leak check runs.
void ensureGuiTestApplication();
