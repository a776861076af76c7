// SPDX-License-Identifier: GPL-3.0-or-later
#include "DistFiles.h"
#include "ProgramIcon.h"
#include "ProgramIdentity.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace DistFiles;

// The icons as the programs make them for their windows, tray and About
// box: made without loading a plugin (the SVG icon engine cost each start a
// plugin, its library and a drawing's parse before the window showed), and
// drawn at every size asked for, never larger than the largest drawing.
class tst_programicons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // First: reading a PNG drawing later looks through the image plugins.
    void madeWithoutAnyPlugin();
    void drawnAtEverySize_data();
    void drawnAtEverySize();
};

namespace {

QIcon programIcon(const QString& program) {
    return program == QLatin1String("linktally") ? ProgramIcon::icon() : ProgramIdentity::icon();
}

// The plugins this process has loaded, by path.
QStringList loadedPlugins() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/plugins/"))
            names << QString::fromLocal8Bit(line.mid(line.indexOf('/')));
    return names;
}

} // namespace

void tst_programicons::madeWithoutAnyPlugin() {
    for (const QString& program : {QStringLiteral("linktally"), QStringLiteral("tallyscope")})
        QVERIFY(!programIcon(program).isNull());
    const QStringList plugins = loadedPlugins();
    QVERIFY2(!plugins.isEmpty(), "no platform plugin seen: /proc/self/maps unread?");
    for (const QString& plugin : plugins)
        QVERIFY2(!plugin.contains(QLatin1String("/iconengines/")) &&
                     !plugin.contains(QLatin1String("/imageformats/")),
                 qPrintable(plugin));
}

void tst_programicons::drawnAtEverySize_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("drawn");
    for (const QString& program : {QStringLiteral("linktally"), QStringLiteral("tallyscope")}) {
        // A tray, a title bar, a size between two drawings, the About box,
        // and more than the largest drawing.
        for (const auto& [asked, drawn] :
             {std::pair{16, 16}, {22, 22}, {20, 20}, {64, 64}, {512, 256}})
            QTest::addRow("%s %d", qPrintable(program), asked) << program << asked << drawn;
    }
}

void tst_programicons::drawnAtEverySize() {
    QFETCH(QString, program);
    QFETCH(int, asked);
    QFETCH(int, drawn);
    const QIcon icon = programIcon(program);
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.actualSize(QSize(asked, asked)), QSize(drawn, drawn));
    const QImage image = icon.pixmap(asked, asked).toImage();
    QCOMPARE(image.size(), QSize(drawn, drawn));
    QVERIFY2(paintedPixels(image) > drawn * drawn / 3, "hardly anything drawn");

    // Painted (as a button or a label does), the same drawing within the place.
    QImage canvas(asked + 10, asked + 10, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    icon.paint(&painter, QRect(5, 5, asked, asked));
    painter.end();
    QCOMPARE(paintedPixels(canvas), paintedPixels(image));
}

QTEST_MAIN(tst_programicons)
#include "tst_programicons.moc"
