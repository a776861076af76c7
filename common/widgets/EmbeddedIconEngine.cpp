// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmbeddedIconEngine.h"

#include <QDir>
#include <QPainter>

namespace {

// The drawings of a folder by edge length, listed once: the windows, the
// tray and the About box each make the icon.
QMap<int, QString> drawingsIn(const QString& folder) {
    // Listings are kept for the life of the process, one per folder, and are never refreshed: a
    // folder that is empty at its first use, or one that changes later, keeps the listing made
    // that first time.
    static QHash<QString, QMap<int, QString>> listed;
    const auto known = listed.constFind(folder);
    if (known != listed.cend())
        return *known;
    QMap<int, QString> drawings;
    const QDir files(folder);
    for (const QString& name : files.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        // The file name without ".png" gives the edge, so "48.png" gives 48; a name that is not a
        // number reads as 0 and its file is skipped.
        const int edge = QStringView(name).chopped(4).toInt();
        if (edge > 0)
            drawings.insert(edge, files.filePath(name));
    }
    listed.insert(folder, drawings);
    return drawings;
}

} // namespace

EmbeddedIconEngine::EmbeddedIconEngine(const QString& folder)
    : m_drawings(drawingsIn(folder)) {}

QIcon EmbeddedIconEngine::icon(const QString& folder) {
    return QIcon(new EmbeddedIconEngine(folder));
}

int EmbeddedIconEngine::drawingFor(const QSize& size) const {
    // lowerBound finds the first edge at least as long as the longer side: with drawings 16, 32
    // and 64, a size of 40×20 picks 64, and one of 100×100 picks nothing, so the largest, 64.
    // Callers must check that there is a drawing first, since lastKey needs one.
    const auto fits = m_drawings.lowerBound(qMax(size.width(), size.height()));
    return fits != m_drawings.cend() ? fits.key() : m_drawings.lastKey();
}

// Never larger than the drawing, as with icons made from image files.
QSize EmbeddedIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    if (m_drawings.isEmpty())
        return {};
    const int edge = drawingFor(size);
    // With edge 32, a request of 48×40 gives 32×32; a request of 24×16 gives 16×16, keeping the
    // drawing square.
    return QSize(edge, edge).scaled(size.boundedTo(QSize(edge, edge)), Qt::KeepAspectRatio);
}

QPixmap EmbeddedIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    if (m_drawings.isEmpty() || size.isEmpty())
        return {};
    const int edge = drawingFor(size);
    // The entry is made null on first use and read once; a read that fails leaves it null, and it
    // is read again next time.
    QPixmap& drawing = m_read[edge];
    if (drawing.isNull())
        drawing = QPixmap(m_drawings.value(edge), "PNG");
    const QSize wanted = actualSize(size, mode, state);
    return drawing.size() == wanted
               ? drawing
               : drawing.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void EmbeddedIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                               QIcon::State state) {
    // The size is asked in device pixels, so a 16×16 rect on a screen with ratio 2 takes a
    // 32-pixel drawing.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    const QSize shown = drawn.deviceIndependentSize().toSize();
    // A drawing smaller than rect is centred in it, not stretched.
    painter->drawPixmap(
        QRect(QPoint(), shown).translated(rect.center() - QRect(QPoint(), shown).center()), drawn);
}

QList<QSize> EmbeddedIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    for (const int edge : m_drawings.keys())
        sizes << QSize(edge, edge);
    return sizes;
}

QIconEngine* EmbeddedIconEngine::clone() const {
    return new EmbeddedIconEngine(*this);
}

QString EmbeddedIconEngine::key() const {
    return QStringLiteral("EmbeddedIconEngine");
}

bool EmbeddedIconEngine::isNull() {
    return m_drawings.isEmpty();
}
