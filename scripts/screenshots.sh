#!/usr/bin/env bash
# Shows the designer's and the preview's windows in a real X server (xvfb-run) and saves a screenshot of
# each to out/screenshots/, from the widget tests that drive them: scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
VANDREL_PACKAGES+=(xvfb xauth)
vandrel_install_packages

build="${1:-build/asan}"
mkdir -p out/screenshots
# The X platform leaves a D-Bus allocation behind at exit, which is no fault of ours.
ASAN_OPTIONS=detect_leaks=0 VANDREL_SCREENSHOT_DIR="$(pwd)/out/screenshots" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/designer_tests"
# The dialogs' pickers with their lists open, and the custom colour dialog.
ASAN_OPTIONS=detect_leaks=0 VANDREL_SCREENSHOT_DIR="$(pwd)/out/screenshots" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/controls_tests"
# The preview window on page 2 of the demo listing, printed from a fresh demo database.
ASAN_OPTIONS=detect_leaks=0 VANDREL_SCREENSHOT_DIR="$(pwd)/out/screenshots" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/preview_tests" --gtest_filter='PreviewDemoListing.*'
# The text properties editor on each of its three pages, the merge-field picker with a currency field's
# samples, the display-format picker, the coded field editor on each of its four pages, the calendar
# editors, the system pipeline field editor, the rich text editor on its two pages with its tab-stop
# dialog, and the data rich text editor on its three pages.
ASAN_OPTIONS=detect_leaks=0 VANDREL_SCREENSHOT_DIR="$(pwd)/out/screenshots" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/editors_tests" \
    --gtest_filter='TextPropertiesEditorTest.PropertiesOpens*:PickerTest.AFieldOfAnotherType*:PickerTest.DisplayFormatPickerWritesTheFormatAtOnce:CodedFieldEditorTest.EveryControl*:CalendarEditorsTest.*:SystemFieldsEditorInDesignerTest.FieldsMade*:RichTextEditorTest.EveryControl*:RichTextEditorTest.TheTabStopDialog*:DBRichTextEditorTest.EveryBlock*'
# The setup's pages, from welcome to setup complete, a refused destination folder and the failure page.
ASAN_OPTIONS=detect_leaks=0 VANDREL_SCREENSHOT_DIR="$(pwd)/out/screenshots" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/installer_tests" \
    --gtest_filter='SetupWizardTest.WalkedToTheEnd*:SetupWizardTest.TheDestinationPageRefuses*:SetupWizardTest.AFailureHalfWay*'
# The samples program's main, standard and calendar forms, and the designer of each on its first
# stored template.
ASAN_OPTIONS=detect_leaks=0 VANDREL_SCREENSHOT_DIR="$(pwd)/out/screenshots" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/samples_tests" \
    --gtest_filter='SamplesFormsTest.MainForm*:SamplesFormsTest.EachDesigner*'
ls out/screenshots
