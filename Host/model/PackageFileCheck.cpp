// Host/model/PackageFileCheck.cpp
//
// Reading a library's ELF headers with plain reads, and its owner and mode, before the loader maps it.
#include "Host/model/PackageFileCheck_p.h"

#include "Host/core/FileDescriptor.h"

#include <QCoreApplication>
#include <QFile>

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

#if defined(__x86_64__)
constexpr int nativeMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int nativeMachine = EM_AARCH64;
#else
constexpr int nativeMachine = -1; // any machine: the loader tells
#endif

#if __SIZEOF_POINTER__ == 8
using ElfHeader = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
constexpr unsigned char nativeClass = ELFCLASS64;
#else
using ElfHeader = Elf32_Ehdr;
using ProgramHeader = Elf32_Phdr;
constexpr unsigned char nativeClass = ELFCLASS32;
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char nativeByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char nativeByteOrder = ELFDATA2MSB;
#endif

// Reads exactly size bytes at offset, or fails.
bool readAt(int descriptor, quint64 offset, void *buffer, size_t size)
{
    // pread may return fewer bytes than asked, so the loop advances and asks again; a return of 0
    // (end of file) fails, so a 40-byte file asked for a 64-byte header reads 40, then 0, and
    // gives false.
    auto *bytes = static_cast<char *>(buffer);
    while (size > 0) {
        const ssize_t got = ::pread(descriptor, bytes, size, off_t(offset));
        if (got <= 0)
            return false;
        bytes += got;
        offset += quint64(got);
        size -= size_t(got);
    }
    return true;
}

bool lies(quint64 offset, quint64 size, quint64 fileSize)
{
    // Whether offset..offset+size runs past fileSize, tested as a subtraction after offset <=
    // fileSize so no sum can overflow: offset 100, size 50, fileSize 120 gives 50 > 20, true.
    return offset > fileSize || size > fileSize - offset;
}

// The uid owning the program's file; the effective uid when there is no application object or stat
// fails.
uid_t programOwner()
{
    struct stat status;
    if (QCoreApplication::instance()
        && ::stat(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(), &status) == 0)
        return status.st_uid;
    return ::geteuid();
}

} // namespace

PackageFileCheck ppCheckSharedLibrary(const QString &path)
{
    const auto notALibrary = [](const QString &reason) {
        return PackageFileCheck {PackageFileCheck::NotALibrary, reason};
    };
    const auto damaged = [](const QString &reason) {
        return PackageFileCheck {PackageFileCheck::Damaged, reason};
    };
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; fstat then turns it away as
    // not a regular file.
    const TppFileDescriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status;
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0)
        return notALibrary(
            QStringLiteral("it cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISREG(status.st_mode))
        return notALibrary(QStringLiteral("it is not a regular file"));
    // Every bound below is compared against this one size.
    const quint64 fileSize = quint64(status.st_size);

    ElfHeader header;
    if (!readAt(file.get(), 0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return notALibrary(QStringLiteral("it is not a shared library"));
    // Headers are read as raw native structs, so a file of the other width or byte order would
    // have its offsets misread; it is turned away before any offset is used.
    if (header.e_ident[EI_CLASS] != nativeClass || header.e_ident[EI_DATA] != nativeByteOrder
        || (nativeMachine >= 0 && header.e_machine != nativeMachine))
        return notALibrary(QStringLiteral("it is a library for another kind of machine"));
    if (header.e_type != ET_DYN)
        return notALibrary(QStringLiteral("it is not a shared library"));
    // Entries are read by sizeof(ProgramHeader), so a different e_phentsize would misalign every
    // one; the count is multiplied in quint64, so even 65535 entries cannot overflow.
    if (header.e_phentsize != sizeof(ProgramHeader) || header.e_phnum == 0
        || lies(header.e_phoff, quint64(header.e_phnum) * sizeof(ProgramHeader), fileSize))
        return damaged(QStringLiteral("its program headers lie beyond its end (the file is cut short)"));
    // An e_shoff of 0 means no section headers, so nothing is checked then.
    if (header.e_shoff != 0 && lies(header.e_shoff, quint64(header.e_shnum) * header.e_shentsize, fileSize))
        return damaged(QStringLiteral("its section headers lie beyond its end (the file is cut short)"));
    for (int i = 0; i < header.e_phnum; ++i) {
        ProgramHeader segment;
        if (!readAt(file.get(), header.e_phoff + quint64(i) * sizeof segment, &segment, sizeof segment))
            return damaged(QStringLiteral("its program headers cannot be read"));
        // PT_NULL entries are unused and skipped; every other segment's file bytes must lie within
        // the file.
        if (segment.p_type != PT_NULL && lies(segment.p_offset, segment.p_filesz, fileSize))
            return damaged(QStringLiteral("segment %1 lies beyond its end (the file is cut short)").arg(i));
    }
    // A default PackageFileCheck is Fine with an empty reason.
    return {};
}

QString ppOthersCanWriteProblem(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("it cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    // Root or the program's owner passes; any other owner is named by uid.
    if (status.st_uid != 0 && status.st_uid != programOwner())
        return QStringLiteral("it belongs to another user (uid %1)").arg(status.st_uid);
    // Group or others' write bits fail even with an accepted owner.
    if (status.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("other users can write it");
    return {};
}
