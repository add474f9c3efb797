// tools/PackagesLoaded.h
#pragma once
#include <QStringList>

// The host started and the component packages loaded for as long as it lives; ended in reverse. The
// program links no package: every class and service of the component set comes from a package loaded
// here.
class PackagesLoaded
{
public:
    // When the packages found where the host looks for them load: at once, or only when something
    // asks for a class no package loaded so far provides (a template naming one of the set's
    // components). A module of the host's classes alone then prints without loading the set.
    enum class Loading { Now, WhenAClassIsMissing };

    // Loads the packages named, or else every package found where the host looks for them. Raises
    // Exception when one cannot be loaded, and then leaves nothing started.
    explicit PackagesLoaded(const QStringList &packages = {}, Loading loading = Loading::Now);
    ~PackagesLoaded();
    PackagesLoaded(const PackagesLoaded &) = delete;
    PackagesLoaded &operator=(const PackagesLoaded &) = delete;

    // A function the loaded packages export (extern "C"), as a pointer of type Function. Raises
    // Exception naming the function when no loaded package has it: none was found, or an older one.
    template<typename Function> static Function RequireFunction(const char *symbol)
    {
        return reinterpret_cast<Function>(requireFunction(symbol));
    }

private:
    static void (*requireFunction(const char *symbol))();
    static void end();
};
