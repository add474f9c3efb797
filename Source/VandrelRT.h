// Source/VandrelRT.h
#pragma once

// Starts the library's units in their fixed order (strings, vocabulary, utilities, ...), the host first,
// and ends them in reverse. A program that links the library calls VandrelRTStartUnits before it uses
// it and VandrelRTEndUnits when done; the host calls them when it loads and unloads the library as a
// package. They keep count, like each unit's own start and end.
void VandrelRTStartUnits();
void VandrelRTEndUnits();
