// tools/Interruption.h
#pragma once

// Lets the user interrupt a print (Ctrl-C, SIGTERM, a closed terminal) without leaving anything behind.
// While a guard lives, an interruption outside of writing ends the program at once: nothing of the
// output is on disk yet. While an output is being written it is only noted; the writer calls
// ThrowIfInterrupted between pages, the device cancels its job and removes its temporary files, and
// the guard's end lets the signal end the program. While a database server runs a statement for the
// print (TppCancellableWait), an interruption is noted the same way, so that the statement is cancelled
// on the server before the program ends. A file-size limit (SIGXFSZ) is made a write error
// that the devices report and clean up after, like a full disk.
class InterruptionGuard
{
public:
    InterruptionGuard();
    ~InterruptionGuard();
    InterruptionGuard(const InterruptionGuard &) = delete;
    InterruptionGuard &operator=(const InterruptionGuard &) = delete;

    // Around the writing of an output: from before its first temporary file to after its last rename.
    static void SetWriting(bool writing);
    // Raises Exception("Interrupted") once an interruption is noted.
    static void ThrowIfInterrupted();
};
