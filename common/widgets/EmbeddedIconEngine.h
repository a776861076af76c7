// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QIconEngine>
#include <QMap>
#include <QPixmap>
#include <QString>

// A program's icon built into it as one square PNG drawing per size, named
// SIZE.png, in a resource folder (cmake: lt_embed_app_icon). A drawing is
// read the first time it is drawn, with Qt's own PNG reader: making the
// icon opens no file and loads no plugin, so a window that shows it costs
// nothing until the desktop asks for its picture.
class EmbeddedIconEngine : public QIconEngine {
public:
    explicit EmbeddedIconEngine(const QString& folder);

    // The icon of the drawings in folder.
    static QIcon icon(const QString& folder);

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    EmbeddedIconEngine(const EmbeddedIconEngine&) = default;
    // The smallest drawing at least as large as size, else the largest.
    int drawingFor(const QSize& size) const;

    QMap<int, QString> m_drawings; // by edge length
    QHash<int, QPixmap> m_read;
};
