// Source/VandrelExport.h
#pragma once

// What the component set shows programs and the host: the classes and functions its headers declare,
// and the package entry points. Everything else is hidden.
#define VANDREL_RT_EXPORT __attribute__((visibility("default")))
