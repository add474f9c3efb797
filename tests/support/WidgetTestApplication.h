// tests/support/WidgetTestApplication.h — a widgets application for tests that build windows and menus.
#pragma once

// A test program that links this support file runs every test under one QApplication, created before
// the first test (on the offscreen platform unless another one is set), so a widget test finds one
// even after a test that only asked for a GUI application (ensureGuiTestApplication) ran first. This
// returns it for the tests that need widgets, creating it when a test runs on its own.
void ensureWidgetTestApplication();
