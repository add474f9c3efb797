// Source/VandrelRT.h
#pragma once

// Starts the library's units in their fixed order (strings, vocabulary, utilities, ...) and ends them in
// reverse. Loading the library starts them; programs call these only to restart after an explicit end.
// Each unit runs its start and end once however often they are called.
void VandrelRTStartUnits();
void VandrelRTEndUnits();
