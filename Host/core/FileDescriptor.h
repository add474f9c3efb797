// Host/core/FileDescriptor.h
#pragma once

#include <unistd.h>

#include <utility>

// A POSIX file descriptor closed when it goes out of scope. Files whose checks must be made on what was
// opened, not on a path that can be swapped in between (fstat after open), are held by one of these.
class TppFileDescriptor
{
public:
    explicit TppFileDescriptor(int fd = -1) : FFd(fd) { }
    TppFileDescriptor(TppFileDescriptor &&other) noexcept : FFd(std::exchange(other.FFd, -1)) { }
    TppFileDescriptor(const TppFileDescriptor &) = delete;
    TppFileDescriptor &operator=(const TppFileDescriptor &) = delete;
    ~TppFileDescriptor()
    {
        if (FFd >= 0)
            ::close(FFd);
    }

    int get() const { return FFd; }
    bool isOpen() const { return FFd >= 0; }

private:
    int FFd;
};
