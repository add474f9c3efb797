// Host/output/DrawCommandPool.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/output/DrawCommand.h"

#include <deque>
#include <memory>
#include <utility>
#include <vector>

class TppPage;
struct QMetaObject;

// Draw commands of pages already printed, kept to serve the pages after them. A report of many pages
// then makes as many command objects as its fullest page holds, not one for every text it prints.
class VANDREL_HOST_EXPORT TppDrawCommandPool
{
public:
    // Takes the page's commands, keeping those that could be made new again, at most as many of a
    // class as this page held; the page is left empty.
    void TakeBack(TppPage &page);
    // A command of exactly this class, as a new one is; nullptr when none is kept.
    std::unique_ptr<TppDrawCommand> Take(const QMetaObject *commandClass);

private:
    // One shelf per class; a report prints few classes, so they are searched in turn. A deque keeps
    // each shelf where it is as others are added.
    struct Shelf
    {
        const QMetaObject *commandClass;
        std::vector<std::unique_ptr<TppDrawCommand>> commands;
        size_t takenBack; // how many the page being taken back gave
    };
    Shelf &shelfFor(const QMetaObject *commandClass);

    std::deque<Shelf> FShelves;
};
