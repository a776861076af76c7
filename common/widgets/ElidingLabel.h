// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A one-line label for a value that may be far longer than usual (a cost of
// 1e308, a long currency symbol): it asks its layout for room for an
// ordinary value only, and a text that does not fit the room it gets is
// drawn with an ellipsis and shown whole as a tooltip where the pointer
// rests, above the label's own tooltip if it has one. text() stays the
// whole text.
class ElidingLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool elided READ isElided)
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    // True while the text is drawn shortened.
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int textRoom() const;
    int widthFor(int digits) const;
};
