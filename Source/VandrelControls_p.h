// Source/VandrelControls_p.h
//
// What the files of the VandrelControls unit share with each other and nobody else.
#pragma once

// The editor registry's part of the unit's start and end.
void qxStartEditorRegistry();
void qxEndEditorRegistry();
