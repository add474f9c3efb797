// Host/output/DrawCommandPool.cpp
//
// Keeps a printed page's draw commands for the next page. Each is made new (ResetForReuse) as it is
// taken back, so nothing of one page can show on another; commands that cannot be made new are freed.
#include "Host/output/DrawCommandPool.h"

#include "Host/output/Page.h"

#include <algorithm>

void TppDrawCommandPool::TakeBack(TppPage &page)
{
    for (std::unique_ptr<TppDrawCommand> &command : page.TakeDrawCommands()) {
        if (!command->ResetForReuse())
            continue; // freed as the list goes
        const QMetaObject *commandClass = command->metaObject();
        auto shelf = std::find_if(FShelves.begin(), FShelves.end(), [commandClass](const auto &candidate) {
            return candidate.first == commandClass;
        });
        if (shelf == FShelves.end()) {
            FShelves.emplace_back(commandClass, std::vector<std::unique_ptr<TppDrawCommand>> {});
            shelf = std::prev(FShelves.end());
        }
        shelf->second.push_back(std::move(command));
    }
}

std::unique_ptr<TppDrawCommand> TppDrawCommandPool::Take(const QMetaObject *commandClass)
{
    for (auto &[shelfClass, commands] : FShelves) {
        if (shelfClass != commandClass || commands.empty())
            continue;
        std::unique_ptr<TppDrawCommand> command = std::move(commands.back());
        commands.pop_back();
        return command;
    }
    return nullptr;
}
