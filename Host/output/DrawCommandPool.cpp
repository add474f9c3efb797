// Host/output/DrawCommandPool.cpp
//
// Keeps a printed page's draw commands for the next page. Each is made new (ResetForReuse) as it is
// taken back, so nothing of one page can show on another; commands that cannot be made new are freed.
#include "Host/output/DrawCommandPool.h"

#include "Host/output/Page.h"

#include <iterator>

void TppDrawCommandPool::TakeBack(TppPage &page)
{
    for (Shelf &shelf : FShelves)
        shelf.takenBack = 0;
    for (std::unique_ptr<TppDrawCommand> &command : page.TakeDrawCommands()) {
        if (!command->ResetForReuse())
            continue; // freed as the list goes
        Shelf &shelf = shelfFor(command->metaObject());
        shelf.commands.push_back(std::move(command));
        ++shelf.takenBack;
    }
    // What the pages did not take again is not kept for ever: commands that someone else made for this
    // report's pages (a subreport's) would pile up page after page. A shelf keeps a page's worth, the
    // newest.
    for (Shelf &shelf : FShelves) {
        if (shelf.commands.size() > shelf.takenBack)
            shelf.commands.erase(shelf.commands.begin(),
                                 shelf.commands.end() - static_cast<std::ptrdiff_t>(shelf.takenBack));
    }
}

TppDrawCommandPool::Shelf &TppDrawCommandPool::shelfFor(const QMetaObject *commandClass)
{
    for (Shelf &shelf : FShelves) {
        if (shelf.commandClass == commandClass)
            return shelf;
    }
    return FShelves.emplace_back(Shelf {commandClass, {}, 0});
}

std::unique_ptr<TppDrawCommand> TppDrawCommandPool::Take(const QMetaObject *commandClass)
{
    for (Shelf &shelf : FShelves) {
        if (shelf.commandClass != commandClass || shelf.commands.empty())
            continue;
        std::unique_ptr<TppDrawCommand> command = std::move(shelf.commands.back());
        shelf.commands.pop_back();
        return command;
    }
    return nullptr;
}
