// Host/output/ArchiveDevice.cpp
//
// Writing and reading archives of draw commands. The reader trusts nothing in the file: every length
// and count is checked against the bytes that remain and against fixed caps before anything is
// allocated, classes must be registered draw commands, properties must exist with the stored type, and
// enumeration values must name a value.
#include "Host/output/ArchiveDevice.h"

#include "Host/core/Exception.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/Graphics.h"

#include <QFile>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QSaveFile>
#include <QScopeGuard>

#include <QtEndian>
#include <algorithm>

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

using namespace ppPageEnums;

namespace {

// Every archive starts with these eight bytes. OpenData compares them before reading anything
// else.
constexpr char archiveMagic[8] = {'V', 'N', 'D', 'L', 'A', 'R', 'C', 'H'};
// Written right after the magic. The reader accepts this version and no other.
constexpr quint32 archiveVersion = 1;

// An outline record follows the page whose bookmarks it holds, and only a page that has any; a
// document record, when the report describes its document, comes before the first page.
enum RecordKind : quint8 { recordPage = 1, recordEnd = 2, recordOutline = 3, recordDocument = 4 };

// One byte written before each property value. The reader checks it against the property's own
// meta type, so a value can never be set into a property of a different type.
enum ValueTag : quint8 {
    tagBool = 1,
    tagInt = 2,
    tagDouble = 3,
    tagString = 4,
    tagStringList = 5,
    tagBytes = 6,
    tagObject = 7,
};

// Caps the class names and property names the reader accepts. maxDocumentNameBytes caps the
// document name, the four document fields and bookmark titles.
constexpr int maxNameBytes = 256;
constexpr int maxDocumentNameBytes = 64 * 1024;
constexpr quint32 maxPropertiesPerObject = 256;
// Commands are read and written at depth 0 and their sub-objects at depth 1. An object property at
// depth 1 is not written, and it is refused on reading.
constexpr int maxObjectDepth = 1; // a command's sub-objects (font, pen, brush) have none of their own
// Draw commands lie on or near their paper; one placed 100 metres away belongs to no page.
constexpr int maxCoordinateMMThou = 100'000'000;
// The fewest bytes a command can take: an empty class name and no properties.
constexpr qsizetype minCommandBytes = 4 + 4;
// Eight i32 fields (page number, absolute page number, paper width and height, four margins) make
// 32 bytes. Add 1 orientation byte and the 4-byte command count: 37 bytes before any command.
constexpr qsizetype pageFixedBytes = 4 * 8 + 1 + 4;
// A bookmark's title length, level, left and top.
constexpr qsizetype minBookmarkBytes = 4 + 3 * 4;
// Deeper than any report's groups nest.
constexpr int maxBookmarkLevel = 1000;

bool isObjectProperty(const QMetaProperty &property)
{
    // An object property is stored as the nested properties of the object it points to, not as a
    // value.
    return property.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

// ---- Writing ------------------------------------------------------------------------------------

// The properties an archive stores of one class, in the order it stores them, each name already
// encoded as the archive writes it.
struct StoredProperty
{
    QMetaProperty property;
    // The property's name as the writer would encode it: a 4-byte little-endian length, then the
    // bytes. "Left" becomes 04 00 00 00 followed by L e f t.
    QByteArray encodedName;
    bool isObject;
};

// The stored properties of each class a job archives, worked out once per job: looking them up again
// for every command was most of the cost of writing a page. Kept per job, never longer, so a class
// whose library has gone can never be mistaken for another.
class StoredPropertyCache
{
public:
    // The returned reference stays valid while later calls add classes, because unordered_map
    // never moves its elements on insertion. ArchiveWriter::properties relies on this: it keeps
    // iterating the vector while writing a child object calls this again.
    const std::vector<StoredProperty> &of(const QMetaObject *meta, int depth)
    {
        auto &classes = FByDepth[depth];
        if (const auto it = classes.find(meta); it != classes.end())
            return it->second;
        std::vector<StoredProperty> stored;
        // Starting after TPersistent's properties leaves the base class's own properties out. The
        // reader refuses them in the same way.
        for (int i = TPersistent::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (!property.isStored())
                continue;
            const bool isObject = isObjectProperty(property);
            // Object properties stop at the depth cap. Other properties are kept only if writable,
            // because the reader sets each stored value through the property's write.
            if (isObject ? depth >= maxObjectDepth : !property.isWritable())
                continue;
            QByteArray encodedName(4, '\0');
            const QByteArray name(property.name());
            qToLittleEndian(static_cast<quint32>(name.size()), encodedName.data());
            encodedName += name;
            stored.push_back({property, encodedName, isObject});
        }
        return classes.emplace(meta, std::move(stored)).first->second;
    }

private:
    // One map per depth, because the same class stores its object properties at depth 0 but not at
    // depth 1.
    std::unordered_map<const QMetaObject *, std::vector<StoredProperty>> FByDepth[maxObjectDepth + 1];
};

// Builds a record in memory. Every integer is written little-endian, whatever the machine's byte
// order, to match ArchiveCursor.
class ArchiveWriter
{
public:
    void u8(quint8 value) { FBytes.push_back(static_cast<char>(value)); }
    void u32(quint32 value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        FBytes.append(bytes, 4);
    }
    void i32(qint32 value) { u32(static_cast<quint32>(value)); }
    void f64(double value)
    {
        quint64 bits;
        // The double's bits are copied unchanged, so the reader gets back exactly the same value.
        std::memcpy(&bits, &value, sizeof bits);
        char bytes[8];
        qToLittleEndian(bits, bytes);
        FBytes.append(bytes, 8);
    }
    void bytes(const QByteArray &data)
    {
        // A 4-byte length, then the data. ArchiveCursor::bytes reads the same layout.
        u32(static_cast<quint32>(data.size()));
        raw(data);
    }
    void string(const QString &text) { bytes(text.toUtf8()); }
    void raw(const QByteArray &data) { FBytes.append(data.constData(), static_cast<size_t>(data.size())); }

    void properties(const QObject &object, int depth, StoredPropertyCache &cache)
    {
        const std::vector<StoredProperty> &stored = cache.of(object.metaObject(), depth);
        // The count is the number of stored properties of this class at this depth. PropertyReader
        // reads it as the property count and caps it at maxPropertiesPerObject.
        u32(static_cast<quint32>(stored.size()));
        for (const StoredProperty &property : stored) {
            raw(property.encodedName);
            value(object, property, depth, cache);
        }
    }

    const std::string &data() const { return FBytes; }

private:
    void value(const QObject &object, const StoredProperty &stored, int depth, StoredPropertyCache &cache)
    {
        const QMetaProperty &property = stored.property;
        const QVariant value = property.read(&object);
        // An object property writes its tag and then the child's own properties. A null child
        // writes a count of 0, so the record stays well formed.
        if (stored.isObject) {
            const QObject *child = value.value<QObject *>();
            u8(tagObject);
            if (child)
                properties(*child, depth + 1, cache);
            else
                u32(0);
            return;
        }
        // Enumerations are checked before the switch because their type ids are not Int. They are
        // stored as integers, and the reader checks them against the enumeration's keys.
        if (property.isEnumType()) {
            u8(tagInt);
            i32(value.toInt());
            return;
        }
        switch (property.metaType().id()) {
        case QMetaType::Bool:
            u8(tagBool);
            u8(value.toBool() ? 1 : 0);
            return;
        case QMetaType::Int:
            u8(tagInt);
            i32(value.toInt());
            return;
        case QMetaType::Double:
            u8(tagDouble);
            f64(value.toDouble());
            return;
        case QMetaType::QString:
            u8(tagString);
            string(value.toString());
            return;
        case QMetaType::QStringList: {
            const QStringList list = value.toStringList();
            u8(tagStringList);
            u32(static_cast<quint32>(list.size()));
            for (const QString &item : list)
                string(item);
            return;
        }
        case QMetaType::QByteArray:
            u8(tagBytes);
            bytes(value.toByteArray());
            return;
        default:
            // Any other type stops the page: skipping the property would leave the count written
            // above wrong.
            throw Exception(QStringLiteral("Property %1 of %2 has a type (%3) archives cannot store")
                                .arg(QLatin1String(property.name()),
                                     QLatin1String(object.metaObject()->className()),
                                     QLatin1String(property.metaType().name())));
        }
    }

    std::string FBytes;
};

std::string pageRecordBody(const TppPage &page, StoredPropertyCache &cache)
{
    ArchiveWriter out;
    // The field order here must match what ReadPage reads, field for field.
    out.i32(page.PageNo());
    out.i32(page.AbsolutePageNo());
    out.i32(page.PaperWidth());
    out.i32(page.PaperHeight());
    out.u8(static_cast<quint8>(page.Orientation()));
    out.i32(page.MarginLeft());
    out.i32(page.MarginTop());
    out.i32(page.MarginRight());
    out.i32(page.MarginBottom());
    out.u32(static_cast<quint32>(page.DrawCommandCount()));
    for (int i = 0; i < page.DrawCommandCount(); ++i) {
        const TppDrawCommand *command = page.DrawCommands(i);
        // The class name as registered. readCommand looks it up with ppFindClass to create the
        // command again.
        out.bytes(QByteArray(command->metaObject()->className()));
        out.properties(*command, 0, cache);
    }
    return out.data();
}

std::string outlineRecordBody(const TppPage &page)
{
    ArchiveWriter out;
    // Per entry: title, level, left, top. An empty title still takes 4 + 3 × 4 = 16 bytes, which
    // is minBookmarkBytes.
    out.u32(static_cast<quint32>(page.OutlineEntries().size()));
    for (const TppOutlineEntry &entry : page.OutlineEntries()) {
        out.string(entry.Title);
        out.i32(entry.Level);
        out.i32(entry.LeftMMThou);
        out.i32(entry.TopMMThou);
    }
    return out.data();
}

std::string documentRecordBody(const TppDocumentInfo &info)
{
    ArchiveWriter out;
    // Written in the order Title, Author, Subject, Keywords, which is the order OpenData reads
    // them back.
    for (const QString *text : {&info.Title, &info.Author, &info.Subject, &info.Keywords})
        out.string(*text);
    return out.data();
}

// A record's kind and length, then its body.
constexpr qint64 recordHeadBytes = 1 + 4;

bool writeRecord(QIODevice &file, RecordKind kind, const std::string &body)
{
    ArchiveWriter head;
    head.u8(kind);
    head.u32(static_cast<quint32>(body.size()));
    const auto size = static_cast<qint64>(body.size());
    return file.write(head.data().data(), qint64(head.data().size())) == qint64(head.data().size())
        && file.write(body.data(), size) == size;
}

// ---- Reading ------------------------------------------------------------------------------------

class ArchiveCursor
{
public:
    // Reads only within [begin, end) of data. The cursor keeps a reference to data, so data must
    // outlive it. The sub-cursors OpenData and ReadPage make for a record body stop at that
    // record's end.
    ArchiveCursor(const QByteArray &data, qsizetype begin, qsizetype end, const QString &sourceName)
        : FData(data), FPosition(begin), FEnd(end), FSourceName(sourceName)
    {
    }

    qsizetype position() const { return FPosition; }
    qsizetype remaining() const { return FEnd - FPosition; }
    bool atEnd() const { return FPosition == FEnd; }

    [[noreturn]] void fail(const QString &problem) const
    {
        const QString source = FSourceName.isEmpty() ? QStringLiteral("The archive")
                                                     : QStringLiteral("The archive %1").arg(FSourceName);
        // For example: "The archive a.arc is damaged: a record runs past the end of its data (at
        // byte 12)". The byte is the cursor's position when the problem is found.
        throw Exception(QStringLiteral("%1 is damaged: %2 (at byte %3)").arg(source, problem).arg(FPosition));
    }

    void need(qsizetype count, const char *what) const
    {
        // A negative count is refused as well, so a length computed wrongly can never move the
        // cursor backwards.
        if (count < 0 || count > remaining())
            fail(QStringLiteral("%1 runs past the end of its data").arg(QLatin1String(what)));
    }

    void skip(qsizetype count)
    {
        need(count, "a record");
        FPosition += count;
    }

    quint8 u8(const char *what)
    {
        need(1, what);
        return static_cast<quint8>(FData[FPosition++]);
    }

    quint32 u32(const char *what)
    {
        need(4, what);
        const quint32 value = qFromLittleEndian<quint32>(FData.constData() + FPosition);
        FPosition += 4;
        return value;
    }

    qint32 i32(const char *what) { return static_cast<qint32>(u32(what)); }

    double f64(const char *what)
    {
        need(8, what);
        const quint64 bits = qFromLittleEndian<quint64>(FData.constData() + FPosition);
        FPosition += 8;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            fail(QStringLiteral("%1 is not a finite number").arg(QLatin1String(what)));
        return value;
    }

    QByteArray bytes(const char *what, qsizetype maxBytes)
    {
        const quint32 length = u32(what);
        // The length is checked against the cap and against the bytes left before mid copies
        // anything. A claim of 4 GB therefore fails without allocating.
        if (length > maxBytes)
            fail(QStringLiteral("%1 claims %2 bytes").arg(QLatin1String(what)).arg(length));
        need(length, what);
        const QByteArray data = FData.mid(FPosition, length);
        FPosition += length;
        return data;
    }

    QString string(const char *what, qsizetype maxBytes = TppArchiveReader::MaxArchiveBytes)
    {
        const QByteArray utf8 = bytes(what, maxBytes);
        // Malformed UTF-8 is not refused here; fromUtf8 replaces the bad sequences.
        return QString::fromUtf8(utf8);
    }

    // A count of items that each take at least minItemBytes must fit in what remains.
    quint32 count(const char *what, qsizetype minItemBytes, quint32 cap)
    {
        const quint32 n = u32(what);
        // The product is taken in 64 bits so it cannot overflow. For example, 10 commands at 8
        // bytes each need 80 remaining bytes. A claim of 500 million fails here, before any list
        // is reserved or any object is created.
        if (n > cap || qint64(n) * minItemBytes > remaining())
            fail(QStringLiteral("%1 claims %2 items").arg(QLatin1String(what)).arg(n));
        return n;
    }

private:
    const QByteArray &FData;
    qsizetype FPosition;
    qsizetype FEnd;
    QString FSourceName;
};

class PropertyReader
{
public:
    explicit PropertyReader(ArchiveCursor &in) : FIn(in) { }

    void properties(QObject &object, int depth)
    {
        // Each property takes at least a 4-byte name length and a 1-byte tag.
        const quint32 n = FIn.count("the property count", 4 + 1, maxPropertiesPerObject);
        for (quint32 i = 0; i < n; ++i)
            property(object, depth);
    }

private:
    void property(QObject &object, int depth)
    {
        const QByteArray name = FIn.bytes("a property name", maxNameBytes);
        const QMetaObject *meta = object.metaObject();
        const int index = meta->indexOfProperty(name.constData());
        // A name with an embedded NUL is refused, because indexOfProperty reads only up to the
        // NUL, so "Left\0x" would set Left. The index test refuses both unknown names (-1) and
        // TPersistent's own properties.
        if (name.contains('\0') || index < TPersistent::staticMetaObject.propertyCount())
            FIn.fail(QStringLiteral("%1 has no property '%2'")
                         .arg(QLatin1String(meta->className()), QString::fromUtf8(name)));
        const QMetaProperty property = meta->property(index);
        const quint8 tag = FIn.u8("a property type");

        if (tag == tagObject) {
            // The child comes from the object's own property and is never created from the
            // archive. The depth test keeps nesting at one level, as the writer does.
            auto *child = isObjectProperty(property) ? property.read(&object).value<QObject *>() : nullptr;
            if (!child || depth >= maxObjectDepth)
                FIn.fail(QStringLiteral("property %1 of %2 holds no object")
                             .arg(QLatin1String(property.name()), QLatin1String(meta->className())));
            properties(*child, depth + 1);
            return;
        }
        if (isObjectProperty(property) || !property.isWritable())
            FIn.fail(QStringLiteral("property %1 of %2 cannot be set")
                         .arg(QLatin1String(property.name()), QLatin1String(meta->className())));

        const QVariant value = readValue(tag, property);
        // Any non-empty text that ppRefusedPropertyValue returns fails the read, with that text as
        // the reason.
        if (const QString refusal = ppRefusedPropertyValue(object, property, value); !refusal.isEmpty())
            FIn.fail(QStringLiteral("property %1 of %2: %3")
                         .arg(QLatin1String(property.name()), QLatin1String(meta->className()), refusal));
        if (!property.write(&object, value))
            FIn.fail(QStringLiteral("property %1 of %2 refused its value")
                         .arg(QLatin1String(property.name()), QLatin1String(meta->className())));
    }

    QVariant readValue(quint8 tag, const QMetaProperty &property)
    {
        const int typeId = property.metaType().id();
        // fail never returns, so a mismatch stops the read before any bytes of the value are
        // taken.
        const auto expect = [&](bool matches) {
            if (!matches)
                FIn.fail(QStringLiteral("property %1 is stored with the wrong type")
                             .arg(QLatin1String(property.name())));
        };
        switch (tag) {
        case tagBool: {
            expect(typeId == QMetaType::Bool);
            const quint8 flag = FIn.u8("a boolean");
            // Only 0 and 1 are booleans; any other byte marks the archive as damaged.
            if (flag > 1)
                FIn.fail(QStringLiteral("a boolean holds %1").arg(flag));
            return QVariant(flag == 1);
        }
        case tagInt: {
            expect(typeId == QMetaType::Int || property.isEnumType());
            const qint32 number = FIn.i32("an integer");
            if (property.isEnumType())
                return enumValue(property, number);
            return QVariant(number);
        }
        case tagDouble:
            expect(typeId == QMetaType::Double);
            return QVariant(FIn.f64("a number"));
        case tagString:
            expect(typeId == QMetaType::QString);
            return QVariant(FIn.string("a string"));
        case tagStringList: {
            expect(typeId == QMetaType::QStringList);
            // Each string takes at least its 4-byte length, so the bytes that remain bound the
            // count. The UINT32_MAX cap adds no limit of its own.
            const quint32 n = FIn.count("a list of strings", 4, UINT32_MAX);
            QStringList list;
            list.reserve(n);
            for (quint32 i = 0; i < n; ++i)
                list.append(FIn.string("a string of a list"));
            return QVariant(list);
        }
        case tagBytes:
            expect(typeId == QMetaType::QByteArray);
            return QVariant(FIn.bytes("binary data", TppArchiveReader::MaxArchiveBytes));
        default:
            FIn.fail(QStringLiteral("unknown value type %1").arg(tag));
        }
    }

    // Only values the enumeration names: a component must never hold an enumeration value it has no
    // case for.
    QVariant enumValue(const QMetaProperty &property, qint32 number)
    {
        // For flags, every bit must belong to some key. With keys 1, 2 and 4, allFlags is 7, so 5
        // is accepted but 9 (bit 8) is refused. A plain enumeration must equal one key's value
        // exactly.
        const QMetaEnum enumerator = property.enumerator();
        bool valid = false;
        if (enumerator.isFlag()) {
            int allFlags = 0;
            for (int i = 0; i < enumerator.keyCount(); ++i)
                allFlags |= enumerator.value(i);
            valid = (number & ~allFlags) == 0;
        } else {
            valid = enumerator.valueToKey(number) != nullptr;
        }
        if (!valid)
            FIn.fail(
                QStringLiteral("%1 is not a value of %2").arg(number).arg(QLatin1String(enumerator.name())));
        QVariant value(number);
        // Converted to the property's enumeration type so that QMetaProperty::write accepts it.
        value.convert(property.metaType());
        return value;
    }

    ArchiveCursor &FIn;
};

void checkCoordinates(ArchiveCursor &in, const TppDrawCommand &command)
{
    // Checked after every property is set, on the command's resulting geometry. The limit is
    // ±100,000,000 thousandths of a millimetre.
    for (const int value : {command.Left(), command.Top(), command.Width(), command.Height()}) {
        if (value < -maxCoordinateMMThou || value > maxCoordinateMMThou)
            in.fail(QStringLiteral("a %1 lies %2 thousandths of a mm from the page")
                        .arg(command.ClassName())
                        .arg(value));
    }
}

std::unique_ptr<TppDrawCommand> readCommand(ArchiveCursor &in)
{
    const QString className = in.string("a class name", maxNameBytes);
    const QMetaObject *meta = ppFindClass(className);
    if (!meta)
        in.fail(QStringLiteral("class '%1' is not registered").arg(className));
    // The class is checked before anything is created, so no object of an unrelated registered
    // class is ever constructed.
    if (!meta->inherits(&TppDrawCommand::staticMetaObject))
        in.fail(QStringLiteral("%1 is not a draw command").arg(className));

    std::unique_ptr<TPersistent> object(ppCreateObject(className, nullptr));
    // If the cast fails, object still owns the instance and deletes it as fail unwinds. If it
    // succeeds, object lets go right away, leaving command as the only owner. If a property then
    // fails, command deletes it.
    std::unique_ptr<TppDrawCommand> command(qobject_cast<TppDrawCommand *>(object.get()));
    if (!command)
        in.fail(QStringLiteral("%1 is not a draw command").arg(className));
    object.release();
    PropertyReader(in).properties(*command, 0);
    checkCoordinates(in, *command);
    return command;
}

} // namespace

// ---- TppArchiveDevice ---------------------------------------------------------------------------

struct TppArchiveDevice::Job
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // cancelled job leaves any earlier archive in place.
    QSaveFile file;
    quint32 pageCount = 0;
    // The running size of the file, header included. receivePage checks it against FMaxFileBytes
    // before each page.
    qint64 bytesWritten = 0;
    StoredPropertyCache storedProperties;
};

TppArchiveDevice::TppArchiveDevice(TComponent *owner)
    : TppDevice(owner), FMaxFileBytes(TppArchiveReader::MaxArchiveBytes)
{
}

void TppArchiveDevice::SetMaxFileBytes(qint64 bytes)
{
    // The cap stays within what TppArchiveReader accepts, so any file this device finishes can be
    // opened again. A cap of 0 makes the first page throw.
    FMaxFileBytes = std::clamp<qint64>(bytes, 0, TppArchiveReader::MaxArchiveBytes);
}

TppArchiveDevice::~TppArchiveDevice()
{
    CancelUnfinishedJob();
}

void TppArchiveDevice::startJob(const QString &documentName)
{
    if (FFileName.isEmpty())
        throw Exception(QStringLiteral("No file name was given for the archive"));
    // FJob is set only after the header is written. A throw destroys job, and QSaveFile discards
    // its uncommitted file.
    auto job = std::make_unique<Job>();
    job->file.setFileName(FFileName);
    if (!job->file.open(QIODevice::WriteOnly))
        throw Exception(
            QStringLiteral("Cannot write the archive %1: %2").arg(FFileName, job->file.errorString()));
    ArchiveWriter header;
    // The header is the magic, the version and the document name, which is what OpenData reads
    // before the records.
    header.u32(archiveVersion);
    header.string(documentName);
    const qint64 headerSize = static_cast<qint64>(header.data().size());
    if (job->file.write(archiveMagic, sizeof archiveMagic) != sizeof archiveMagic
        || job->file.write(header.data().data(), headerSize) != headerSize)
        throw Exception(
            QStringLiteral("Cannot write the archive %1: %2").arg(FFileName, job->file.errorString()));
    job->bytesWritten = qint64(sizeof archiveMagic) + headerSize;
    const TppDocumentInfo &info = DocumentInfo();
    // The document record is written only when at least one of the four fields holds text.
    if (!(info.Title + info.Author + info.Subject + info.Keywords).isEmpty()) {
        const std::string body = documentRecordBody(info);
        if (!writeRecord(job->file, recordDocument, body))
            throw Exception(
                QStringLiteral("Cannot write the archive %1: %2").arg(FFileName, job->file.errorString()));
        job->bytesWritten += recordHeadBytes + qint64(body.size());
    }
    FJob = std::move(job);
}

void TppArchiveDevice::receivePage(const TppPage &page)
{
    const std::string body = pageRecordBody(page, FJob->storedProperties);
    const std::string outline = page.OutlineEntries().isEmpty() ? std::string() : outlineRecordBody(page);
    const qint64 outlineBytes = outline.empty() ? 0 : recordHeadBytes + qint64(outline.size());
    // The whole file must stay readable, the end record included.
    const qint64 bytesAfter
        = FJob->bytesWritten + 2 * recordHeadBytes + qint64(body.size()) + outlineBytes + 4;
    // The check runs before anything is written, so a refused page leaves the file as it was.
    if (bytesAfter > FMaxFileBytes)
        throw Exception(QStringLiteral("The archive %1 would grow past %2 bytes at page %3, more than an "
                                       "archive may hold")
                            .arg(FFileName)
                            .arg(FMaxFileBytes)
                            .arg(page.AbsolutePageNo()));
    if (!writeRecord(FJob->file, recordPage, body)
        || (!outline.empty() && !writeRecord(FJob->file, recordOutline, outline)))
        throw Exception(
            QStringLiteral("Cannot write the archive %1: %2").arg(FFileName, FJob->file.errorString()));
    FJob->bytesWritten += recordHeadBytes + qint64(body.size()) + outlineBytes;
    ++FJob->pageCount;
}

void TppArchiveDevice::endJob()
{
    ArchiveWriter count;
    count.u32(FJob->pageCount);
    // The end record holds the page count. OpenData requires it to equal the number of page
    // records it found.
    if (!writeRecord(FJob->file, recordEnd, count.data()))
        throw Exception(
            QStringLiteral("Cannot write the archive %1: %2").arg(FFileName, FJob->file.errorString()));
    ppWriteOutToDisk(FJob->file, QStringLiteral("the archive %1").arg(FFileName));
    // The archive replaces the target file only here, after every record is written.
    if (!FJob->file.commit())
        throw Exception(
            QStringLiteral("Cannot write the archive %1: %2").arg(FFileName, FJob->file.errorString()));
    FJob.reset();
}

void TppArchiveDevice::cancelJob()
{
    if (!FJob)
        return;
    // Discards the temporary file, so the target is left untouched.
    FJob->file.cancelWriting();
    FJob.reset();
}

// ---- TppArchiveReader ---------------------------------------------------------------------------

TppArchiveReader::TppArchiveReader() = default;
TppArchiveReader::~TppArchiveReader() = default;

void TppArchiveReader::Open(const QString &fileName)
{
    // Closing first means a failed open leaves the reader closed, not holding the previous
    // archive.
    Close();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open the archive %1: %2").arg(fileName, file.errorString()));
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (file.size() > MaxArchiveBytes)
        throw Exception(QStringLiteral("The archive %1 is larger than an archive can be").arg(fileName));
    const QByteArray data = file.readAll();
    if (data.size() != file.size())
        throw Exception(QStringLiteral("Cannot read the archive %1: %2").arg(fileName, file.errorString()));
    OpenData(data, fileName);
}

// Only checks the framing and records where each page body starts. The record order is fixed: at
// most one document record, before any page; at most one outline record per page, right after it;
// then the end record, with nothing after it.
void TppArchiveReader::OpenData(const QByteArray &data, const QString &sourceName)
{
    Close();
    if (data.size() > MaxArchiveBytes)
        throw Exception(QStringLiteral("The archive is larger than an archive can be"));

    ArchiveCursor in(data, 0, data.size(), sourceName);
    in.need(sizeof archiveMagic, "the archive header");
    if (std::memcmp(data.constData(), archiveMagic, sizeof archiveMagic) != 0)
        in.fail(QStringLiteral("it is not an archive of printed pages"));
    in.skip(sizeof archiveMagic);
    const quint32 version = in.u32("the version");
    if (version != archiveVersion)
        in.fail(
            QStringLiteral("version %1 cannot be read, only version %2").arg(version).arg(archiveVersion));
    const QString documentName = in.string("the document name", maxDocumentNameBytes);

    // Only the framing is read here; each page's commands are read when the page is.
    QList<Record> pages;
    TppDocumentInfo info;
    bool documentRead = false;
    bool ended = false;
    while (!in.atEnd()) {
        if (ended)
            in.fail(QStringLiteral("data follows the end of the archive"));
        const quint8 kind = in.u8("a record");
        const quint32 length = in.u32("a record length");
        // The whole record must lie inside the data before any of its body is looked at.
        in.need(length, "a record");
        const qsizetype bodyStart = in.position();
        if (kind == recordPage) {
            pages.append({bodyStart, qsizetype(length)});
        } else if (kind == recordOutline) {
            // outlineOffset is set below when a page's outline record is read. A non-negative
            // value means that page already has one.
            if (pages.isEmpty() || pages.constLast().outlineOffset >= 0)
                in.fail(QStringLiteral("bookmarks follow no page of their own"));
            pages.last().outlineOffset = bodyStart;
            pages.last().outlineLength = length;
        } else if (kind == recordDocument) {
            if (!pages.isEmpty() || documentRead)
                in.fail(QStringLiteral("the document's description is out of place"));
            // A cursor bounded to the record body, so a field cannot run into the next record, and
            // unread bytes inside the body are caught.
            ArchiveCursor body(data, bodyStart, bodyStart + length, sourceName);
            info.Title = body.string("the document title", maxDocumentNameBytes);
            info.Author = body.string("the document author", maxDocumentNameBytes);
            info.Subject = body.string("the document subject", maxDocumentNameBytes);
            info.Keywords = body.string("the document keywords", maxDocumentNameBytes);
            if (!body.atEnd())
                body.fail(QStringLiteral("the document's description has data after its end"));
            documentRead = true;
        } else if (kind == recordEnd) {
            ArchiveCursor body(data, bodyStart, bodyStart + length, sourceName);
            const quint32 pageCount = body.u32("the page count");
            if (!body.atEnd() || pageCount != quint32(pages.size()))
                body.fail(QStringLiteral("the archive ends after %1 pages but says it holds %2")
                              .arg(pages.size())
                              .arg(pageCount));
            ended = true;
        } else {
            in.fail(QStringLiteral("unknown record kind %1").arg(kind));
        }
        // The body cursors above do not move in, so it steps over the record here.
        in.skip(length);
    }
    if (!ended)
        in.fail(QStringLiteral("it is cut short after %1 pages").arg(pages.size()));

    // The members are set only after the whole archive has passed its checks.
    FData = data;
    FSourceName = sourceName;
    FDocumentName = documentName;
    FDocumentInfo = info;
    FPageRecords = pages;
    FOpen = true;
}

void TppArchiveReader::Close()
{
    FData.clear();
    FSourceName.clear();
    FDocumentName.clear();
    FDocumentInfo = {};
    FPageRecords.clear();
    FOpen = false;
}

std::unique_ptr<TppPage> TppArchiveReader::ReadPage(int index) const
{
    if (!FOpen)
        throw Exception(QStringLiteral("No archive is open"));
    if (index < 0 || index >= FPageRecords.size())
        throw Exception(QStringLiteral("The archive has no page %1").arg(index + 1));

    const Record &record = FPageRecords[index];
    ArchiveCursor in(FData, record.offset, record.offset + record.length, FSourceName);
    // Checking the fixed fields up front gives one clear message for a page cut short.
    if (in.remaining() < pageFixedBytes)
        in.fail(QStringLiteral("page %1 is cut short").arg(index + 1));

    auto page = std::make_unique<TppPage>();
    page->SetPageNo(in.i32("the page number"));
    page->SetAbsolutePageNo(in.i32("the absolute page number"));
    const qint32 paperWidth = in.i32("the paper width");
    const qint32 paperHeight = in.i32("the paper height");
    page->SetPaperSize(paperWidth, paperHeight);
    const quint8 orientation = in.u8("the orientation");
    // The orientation byte must be a value of the enumeration before it is cast.
    if (orientation > poLandscape)
        in.fail(QStringLiteral("orientation %1 is neither portrait nor landscape").arg(orientation));
    page->SetOrientation(static_cast<TppPrinterOrientation>(orientation));
    const qint32 marginLeft = in.i32("the left margin");
    const qint32 marginTop = in.i32("the top margin");
    const qint32 marginRight = in.i32("the right margin");
    const qint32 marginBottom = in.i32("the bottom margin");
    page->SetMargins(marginLeft, marginTop, marginRight, marginBottom);

    // Each command takes at least minCommandBytes, so the body's length bounds the count.
    const quint32 commands = in.count("the command count", minCommandBytes, UINT32_MAX);
    for (quint32 i = 0; i < commands; ++i)
        page->AddDrawCommand(readCommand(in).release());
    // Bytes left after the last command mean the record does not match its count.
    if (!in.atEnd())
        in.fail(QStringLiteral("page %1 has data after its last command").arg(index + 1));
    if (record.outlineOffset >= 0)
        readOutline(index, *page);
    return page;
}

void TppArchiveReader::readOutline(int index, TppPage &page) const
{
    const Record &record = FPageRecords[index];
    // Reads the outline record that OpenData attached to this page.
    ArchiveCursor in(FData, record.outlineOffset, record.outlineOffset + record.outlineLength, FSourceName);
    const quint32 count = in.count("the bookmark count", minBookmarkBytes, UINT32_MAX);
    for (quint32 i = 0; i < count; ++i) {
        TppOutlineEntry entry;
        entry.Title = in.string("a bookmark's title", maxDocumentNameBytes);
        entry.Level = in.i32("a bookmark's level");
        entry.LeftMMThou = in.i32("a bookmark's left");
        entry.TopMMThou = in.i32("a bookmark's top");
        // The level must lie between 0 and maxBookmarkLevel. The position must lie within the same
        // 100 m limit as draw commands.
        if (entry.Level < 0 || entry.Level > maxBookmarkLevel)
            in.fail(
                QStringLiteral("a bookmark of page %1 lies %2 levels deep").arg(index + 1).arg(entry.Level));
        if (std::abs(entry.LeftMMThou) > maxCoordinateMMThou
            || std::abs(entry.TopMMThou) > maxCoordinateMMThou)
            in.fail(QStringLiteral("a bookmark of page %1 lies off its page").arg(index + 1));
        page.AddOutlineEntry(entry);
    }
    if (!in.atEnd())
        in.fail(QStringLiteral("the bookmarks of page %1 have data after their end").arg(index + 1));
}

void TppArchiveReader::PrintToDevice(TppDevice &device) const
{
    if (!FOpen)
        throw Exception(QStringLiteral("No archive is open"));
    // A job without pages would print one blank page as though it were the archive's.
    if (PageCount() == 0)
        throw Exception(QStringLiteral("The archive %1 holds no pages").arg(FSourceName));
    // Set before StartJob, because the device reads its document info when the job starts; the
    // archive device, for one, writes its document record then.
    device.SetDocumentInfo(FDocumentInfo);
    device.StartJob(FDocumentName);
    // Until EndJob returns, any throw, whether from a damaged page or from the device itself,
    // cancels the job.
    auto cancel = qScopeGuard([&device] { device.Cancel(); }); // a damaged page cancels the job
    for (int i = 0; i < PageCount(); ++i)
        device.ReceivePage(*ReadPage(i));
    device.EndJob();
    cancel.dismiss();
}
