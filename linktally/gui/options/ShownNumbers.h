// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <utility>

class QLineEdit;

// The numbers a dialog shows in its text boxes, each with the exact value
// behind its text. A box whose text is still the one shown reads back as
// that value, so an amount shown rounded ("£00.0123" for 0.012345) is not
// rounded by pressing OK, and an unchanged limit stays the same limit.
class ShownNumbers {
public:
    using Parse = std::function<double(const QString& text)>;

    // Shows text in the box and remembers value behind it.
    void show(QLineEdit* box, const QString& text, double value);
    bool unchanged(const QLineEdit* box) const;
    // The value shown when the text is unchanged, else parse of the text.
    double read(const QLineEdit* box, const Parse& parse) const;

private:
    QHash<const QLineEdit*, std::pair<QString, double>> m_shown;
};
