// tests/fuzz/TemplateFuzz.cpp — feeds arbitrary text to the template reader.
//
// Any input must either build a component tree or raise Exception: never crash, hang, leak or trip a
// sanitizer. The sample class gives the reader one property of every kind to get wrong.
#include "Host/core/Exception.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/Collection.h"
#include "Host/model/Graphics.h"
#include "Host/template/Template.h"

#include <cstddef>
#include <cstdint>

namespace {

// A collection item with two plain properties, so templates can hold nested item lists for the
// reader to fill.
class TFuzzItem : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(int Width MEMBER FWidth)

public:
    using TCollectionItem::TCollectionItem;
    QString FCaption;
    int FWidth = 0;
};

// Offers a string, int, 64-bit integer, double, bool, enum, colour integer, string list, byte
// array, owned TFont, reference to another sample and collection, so each property kind the reader
// handles can be fed bad text.
class TFuzzSample : public TComponent
{
    Q_OBJECT

public:
    enum TKind { kOne, kTwo };
    // Q_ENUM lets the enum property be read and written by the names kOne and kTwo.
    Q_ENUM(TKind)

private:
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(int Count MEMBER FCount)
    Q_PROPERTY(qint64 Big MEMBER FBig)
    Q_PROPERTY(double Ratio MEMBER FRatio)
    Q_PROPERTY(bool Visible MEMBER FVisible)
    Q_PROPERTY(TKind Kind MEMBER FKind)
    Q_PROPERTY(int BackColor MEMBER FBackColor)
    Q_PROPERTY(QStringList Lines MEMBER FLines)
    Q_PROPERTY(QByteArray Data MEMBER FData)
    Q_PROPERTY(TFont *Font READ Font)
    Q_PROPERTY(TFuzzSample *Partner READ Partner WRITE SetPartner)
    Q_PROPERTY(TCollection *Items READ Items)

public:
    // Font and Items are created with this as parent, and the collection's factory makes each new
    // item a TFuzzItem.
    explicit TFuzzSample(TComponent *owner = nullptr)
        : TComponent(owner), FFont(new TFont(this)),
          FItems(new TCollection([](TCollection *c) { return new TFuzzItem(c); }, this))
    {
    }

    TFont *Font() const { return FFont; }
    TCollection *Items() const { return FItems; }
    TFuzzSample *Partner() const { return FPartner; }
    // FreeNotification asks to be told when the partner is removed, so Notification can clear
    // FPartner rather than keep a dangling pointer.
    void SetPartner(TFuzzSample *partner)
    {
        FPartner = partner;
        if (partner)
            FreeNotification(partner);
    }
    void Notification(TComponent *component, TOperation operation) override
    {
        if (operation == opRemove && component == FPartner)
            FPartner = nullptr;
    }

private:
    QString FCaption;
    int FCount = 0;
    qint64 FBig = 0;
    double FRatio = 0;
    bool FVisible = true;
    TKind FKind = kOne;
    int FBackColor = 0;
    QStringList FLines;
    QByteArray FData;
    TFont *FFont;
    TCollection *FItems;
    TFuzzSample *FPartner = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A function-local static runs the registration once per process, on the first input, before
    // any template names these classes.
    static const bool registered = [] {
        ppRegisterClass<TFuzzSample>();
        ppRegisterClass<TFont>();
        return true;
    }();
    (void)registered;

    const QString text
        = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        // The reader returns the root, which is deleted here once it has been written out.
        TComponent *root = ppReadComponent(text);
        // Whatever was read must write back and read again.
        const QString written = ppWriteComponent(root);
        delete root;
        // The second read's tree is deleted at once; only an escaping crash or sanitizer report
        // matters, and Exception from either read is caught below.
        delete ppReadComponent(written);
    } catch (const Exception &) {
    }
    return 0;
}

#include "TemplateFuzz.moc"
