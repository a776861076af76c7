// SPDX-License-Identifier: GPL-3.0-or-later
#include "DistFiles.h"

#include <QIcon>
#include <QImage>
#include <QTest>

using namespace DistFiles;

// The SVG drawings of the icons (installed as the scalable icons; the
// programs build in their PNG renderings, tst_programicons): from the
// resources, drawn by Qt's SVG icon engine at the sizes of a tray and a
// title bar.
class tst_appicons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drawnFromResources_data();
    void drawnFromResources();
};

void tst_appicons::drawnFromResources_data() {
    QTest::addColumn<QString>("appId");
    QTest::addColumn<int>("size");
    for (const QString& appId : {kLinktallyId, kTallyscopeId})
        for (int size : {16, 22, 32})
            QTest::addRow("%s %d", qPrintable(appId), size) << appId << size;
}

void tst_appicons::drawnFromResources() {
    QFETCH(QString, appId);
    QFETCH(int, size);
    const QIcon icon(QStringLiteral(":/icons/%1.svg").arg(appId));
    QVERIFY2(!icon.isNull(), "the resource is missing or Qt has no SVG icon engine (libqt6svg6)");
    const QImage image = icon.pixmap(size, size).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    const int painted = paintedPixels(image);
    QVERIFY2(painted > size * size / 3,
             qPrintable(QStringLiteral("only %1 painted pixels").arg(painted)));
}

QTEST_MAIN(tst_appicons)
#include "tst_appicons.moc"
