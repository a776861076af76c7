// SPDX-License-Identifier: GPL-3.0-or-later
// Renders an SVG application icon into the PNG sizes of the hicolor theme:
//   lt_render_icons ICON.svg OUTPUT_DIR NAME SIZE...
// writes OUTPUT_DIR/<size>x<size>/apps/NAME.png for each size.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool renderPng(QSvgRenderer& renderer, int size, const QString& fileName) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return QDir().mkpath(QFileInfo(fileName).path()) && image.save(fileName, "PNG");
}

} // namespace

int main(int argc, char** argv) {
    // Painting on a QImage needs no window system, so there is no application object.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.size() < 5) {
        std::fputs("usage: lt_render_icons ICON.svg OUTPUT_DIR NAME SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(arguments.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "lt_render_icons: %s is not a valid SVG picture\n",
                     qPrintable(arguments.at(1)));
        return 1;
    }
    for (const QString& sizeText : arguments.mid(4)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        const QString fileName = QStringLiteral("%1/%2x%2/apps/%3.png")
                                     .arg(arguments.at(2))
                                     .arg(size)
                                     .arg(arguments.at(3));
        if (!ok || size <= 0 || !renderPng(renderer, size, fileName)) {
            std::fprintf(stderr, "lt_render_icons: could not write %s\n", qPrintable(fileName));
            return 1;
        }
    }
    return 0;
}
