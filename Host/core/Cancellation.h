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

// A wait that a cancel request ends cleanly, such as a statement a database server runs for us: while
// one lives, whoever would otherwise end the program at once (an interruption's signal handler) should
// request a cancel instead, so that the wait is ended where it is waited on.
class VANDREL_HOST_EXPORT TppCancellableWait
{
public:
    TppCancellableWait();
    ~TppCancellableWait();
    TppCancellableWait(const TppCancellableWait &) = delete;
    TppCancellableWait &operator=(const TppCancellableWait &) = delete;
};
VANDREL_HOST_EXPORT bool ppCancellableWaitRunning(); // safe in a signal handler
