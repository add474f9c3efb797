// Host/core/Cancellation.h
#pragma once
#include "Host/core/HostExport.h"

// A run asked to stop from outside: a signal, a window's Cancel button, another thread. The request is
// one lock-free flag, so a signal handler may set it. Every loop whose length the input decides (laying
// out text, merging fields, reading rows) asks ppThrowIfCancelled now and then, so that a stop asked for
// ends the run within a second however large the input.
VANDREL_HOST_EXPORT void ppRequestCancel(); // safe in a signal handler
VANDREL_HOST_EXPORT void ppClearCancelRequest();
VANDREL_HOST_EXPORT bool ppCancelRequested();
VANDREL_HOST_EXPORT void ppThrowIfCancelled(); // raises Exception("Interrupted") once asked
