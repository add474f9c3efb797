// Host/core/HostExport.h
#pragma once

// What vandrel_host shows other libraries and programs: the classes and functions its headers declare.
// Everything else is hidden, so internals cannot be reached and the library loads faster.
#define VANDREL_HOST_EXPORT __attribute__((visibility("default")))
