// Host/designer/DesignerIcons.cpp
#include "Host/designer/DesignerIcons.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>

namespace {

// A Qt resource folder, so the drawings come from the application's own resources.
const char IconFolder[] = ":/designer/icons/";

// The names the platform's icon theme may know; the others are the designer's own.
const char *const themeNames[] = {
    "format-text-bold",    "format-text-italic",    "format-text-underline",
    "format-justify-left", "format-justify-center", "format-justify-right",
};

QString drawingOf(const QString &name)
{
    // For example, "Label" becomes ":/designer/icons/Label.svg".
    return QLatin1String(IconFolder) + name + QStringLiteral(".svg");
}

// A tile with a few letters: the class name's capitals ("DBT" for TppDBText), or its first three
// letters when it has one capital only ("Lab", "Lin").
QIcon letteredTile(const QString &className)
{
    // Removes a leading T or t, then a pp or Qx prefix. TppDBText becomes "DBText", whose capitals
    // give "DBT", while TppLabel becomes "Label", with one capital, and gives "Lab".
    QString name = className.startsWith(QLatin1Char('T')) || className.startsWith(QLatin1Char('t'))
        ? className.mid(1)
        : className;
    if (name.startsWith(QLatin1String("pp")) || name.startsWith(QLatin1String("Qx")))
        name.remove(0, 2);
    QString letters;
    for (const QChar c : name) {
        if (c.isUpper())
            letters += c;
    }
    // right(3) keeps the last three capitals. A name with no capitals also falls back to its first
    // three letters.
    letters = letters.size() > 1 ? letters.right(3) : name.left(3);
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Each of the four sizes is drawn on a 24-unit grid scaled to the pixmap.
        painter.scale(size / 24.0, size / 24.0);
        painter.setBrush(QColor(70, 90, 130));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(1, 1, 22, 22), 3, 3);
        QFont font = painter.font();
        // Three letters get the smaller 8 px font so that they fit the tile.
        font.setPixelSize(letters.size() > 2 ? 8 : 10);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, letters);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The drawing, when it exists and can be rendered here.
QIcon bundled(const QString &name)
{
    const QString file = drawingOf(name);
    if (!QFile::exists(file))
        return {};
    QIcon icon(file);
    // A file that exists but renders to a null pixmap is treated as if it were missing, so the
    // lettered tile is used instead.
    return icon.pixmap(24, 24).isNull() ? QIcon() : icon;
}

} // namespace

QIcon ppDesignerIcon(const QString &name)
{
    QIcon icon = bundled(name);
    if (icon.isNull())
        icon = letteredTile(name);
    // Only the listed names consult the platform theme. The theme's icon wins when it has one, and
    // the designer's own icon is the fallback.
    for (const char *themeName : themeNames) {
        if (name == QLatin1String(themeName))
            return QIcon::fromTheme(name, icon);
    }
    return icon;
}

QStringList ppDesignerIconNames()
{
    QStringList names;
    for (const QString &file : QDir(QLatin1String(IconFolder)).entryList({QStringLiteral("*.svg")}))
        names.append(file.chopped(4));
    return names;
}

QIcon ppDesignerSwatchIcon(const QString &name, const QColor &color)
{
    const QIcon base = ppDesignerIcon(name);
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        QPixmap pixmap = base.pixmap(size, size);
        if (pixmap.isNull())
            continue;
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Dividing by the device pixel ratio keeps the bar in the same place on high-DPI pixmaps.
        painter.scale(size / 24.0 / pixmap.devicePixelRatio(), size / 24.0 / pixmap.devicePixelRatio());
        const QRectF bar(3, 19.5, 18, 4);
        painter.setPen(QPen(QColor(38, 50, 56), 0.8));
        painter.setBrush(color.isValid() ? color : QColor(Qt::white));
        painter.drawRect(bar);
        // An invalid colour means "none": a white bar crossed by a red diagonal.
        if (!color.isValid()) {
            painter.setPen(QPen(QColor(198, 40, 40), 1.2));
            painter.drawLine(bar.bottomLeft(), bar.topRight());
        }
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
